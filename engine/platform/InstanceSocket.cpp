/*
 * Passes one fixed request line and one answer line between two processes over a Unix stream
 * socket in a shared folder. The later start calls AskToRaise, which connects, checks the other
 * end's user, sends the line and waits for an answer within a timeout. The running copy calls
 * Listen once and must then keep calling Poll, since accepting, reading and answering happen only
 * there. Poll takes in waiting peers and hands each to Serve, whose result decides whether the
 * peer stays for the next call. Nothing on the listening side waits on a socket.
 */
#include "engine/platform/InstanceSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The longest request or answer; anything longer is no peer of ours.
constexpr size_t kMaxMessage = 64;
// Both the length of the listen queue and the number of accepted peers held at once.
constexpr size_t kMaxPeers = 8;
constexpr std::chrono::seconds kPeerPatience{1};
constexpr std::string_view kRaised = "raised\n";
constexpr std::string_view kNoWindow = "no window\n";

// Both ends build the line here, so what AskToRaise sends is byte for byte what Serve expects:
// "abc" gives "abc raise\n".
std::string Request(std::string_view appId) {
  return std::string(appId) + " raise\n";
}

std::string SocketName(std::string_view appId) {
  return std::string(appId) + ".sock";
}

// The socket's address, reached through the open folder itself (so a long folder path fits the
// address, and the folder is the one held), else by its path where /proc is missing.
std::optional<sockaddr_un> AddressIn(const Folder& folder, const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = "/proc/self/fd/" + std::to_string(folder.Fd());
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    path = folder.Path().string();
  path += "/" + name;
  // Equality is refused too, as the terminating zero copied below needs a byte: with Linux's
  // 108-byte sun_path, 107 characters fit.
  if (path.size() >= sizeof address.sun_path)
    return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The kernel records these credentials itself, so a peer cannot claim another user through what it
// sends.
bool PeerIs(int fd, uid_t user) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == user;
}

// Waits for `fd` to be ready for `events` until `deadline`.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    // Computed anew each round, so a wait cut short by a signal does not start its full time
    // again. A negative value must not reach poll, which would then wait without end.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return false;
    pollfd ready{fd, events, 0};
    const int n = poll(&ready, 1, static_cast<int>(left));
    if (n > 0)
      return true;
    if (n < 0 && errno != EINTR)
      return false;
  }
}

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

InstanceSocket::Answer InstanceSocket::AskToRaise(const Folder& folder, std::string_view appId,
                                                  std::chrono::milliseconds timeout, uid_t owner) {
  const std::optional<sockaddr_un> address = AddressIn(folder, SocketName(appId));
  if (!address)
    return Answer::None;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0)
    return Answer::None;
  const Clock::time_point deadline = Clock::now() + timeout;
  Answer answer = Answer::None;
  const std::string request = Request(appId);
  std::string reply;
  // The user is checked before the send, so another user's process gets no request. The socket
  // does not block: a full listen queue fails the connect and the answer stays None.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      PeerIs(fd, owner) &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    char chunk[kMaxMessage];
    // The answer may arrive in pieces, so they are gathered up to a newline, the size limit or the
    // deadline, and compared whole afterwards.
    while (reply.find('\n') == std::string::npos && reply.size() < kMaxMessage &&
           WaitFor(fd, POLLIN, deadline)) {
      const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN)))
        break;
      if (n > 0)
        reply.append(chunk, static_cast<size_t>(n));
    }
    if (reply == kRaised)
      answer = Answer::Raised;
    else if (reply == kNoWindow)
      answer = Answer::NoWindow;
  }
  close(fd);
  return answer;
}

std::unique_ptr<InstanceSocket> InstanceSocket::Listen(const Folder& folder, std::string_view appId,
                                                       std::string& error, uid_t peer) {
  const std::string name = SocketName(appId);
  const std::string shown = (folder.Path() / name).string();
  struct stat info {};
  // Links are not followed, so a link under this name counts as something other than a socket and
  // is refused below.
  if (fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    // The folder is held by this process, so a socket there is one a copy that is gone left.
    if (!S_ISSOCK(info.st_mode)) {
      error = shown + " is not a socket; remove it so a second start can reach this one";
      return nullptr;
    }
    // bind fails with EADDRINUSE on a name that exists, even when nobody listens there any more.
    unlinkat(folder.Fd(), name.c_str(), 0);
  }
  const std::optional<sockaddr_un> address = AddressIn(folder, name);
  if (!address) {
    error = "the path of " + shown + " is too long for a socket";
    return nullptr;
  }
  // A descriptor of its own, so the destructor can still remove the name after the Folder is
  // closed.
  const int dirFd = fcntl(folder.Fd(), F_DUPFD_CLOEXEC, 0);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (dirFd < 0 || fd < 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(fd, static_cast<int>(kMaxPeers)) != 0) {
    error = "cannot listen at " + shown + ": " + ErrnoText();
    if (dirFd >= 0)
      close(dirFd);
    if (fd >= 0)
      close(fd);
    return nullptr;
  }
  // From here the object owns both descriptors, and its destructor closes them.
  std::unique_ptr<InstanceSocket> socket(new InstanceSocket(dirFd, name, Request(appId), fd, peer));
  fchmodat(dirFd, name.c_str(), 0600, 0);
  // If this fails, inode_ stays 0 and the destructor leaves the name alone.
  if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    socket->inode_ = info.st_ino;
  return socket;
}

InstanceSocket::~InstanceSocket() {
  for (const Peer& peer : peers_)
    close(peer.fd);
  close(fd_);
  // Another start may have put its own socket under this name since; the inode then differs and
  // the name stays. dirFd_ is closed last because these calls need it.
  struct stat info {};
  if (inode_ != 0 && fstatat(dirFd_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      info.st_ino == inode_) {
    unlinkat(dirFd_, name_.c_str(), 0);
  }
  close(dirFd_);
}

void InstanceSocket::Poll(const std::function<bool()>& raise) {
  for (int fd; (fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
    // A surplus peer is closed at once rather than left in the queue, so the loop goes on until
    // accept4 finds nobody waiting.
    if (!PeerIs(fd, peer_) || peers_.size() >= kMaxPeers) {
      close(fd);
      continue;
    }
    peers_.push_back({fd, {}, Clock::now() + kPeerPatience});
  }
  const auto done = [&](Peer& peer) {
    const bool over = Serve(peer, raise);
    if (over)
      close(peer.fd);
    return over;
  };
  peers_.erase(std::remove_if(peers_.begin(), peers_.end(), done), peers_.end());
}

bool InstanceSocket::Serve(Peer& peer, const std::function<bool()>& raise) {
  char chunk[kMaxMessage];
  while (peer.received.size() < request_.size()) {
    const ssize_t n = recv(peer.fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      // A part such as "abc ra" matches the start of "abc raise\n" and waits for the rest; bytes
      // beyond the newline fail the comparison.
      peer.received.append(chunk, static_cast<size_t>(n));
      // Dropped at the first byte that is not the request's.
      if (request_.compare(0, peer.received.size(), peer.received) != 0)
        return true;
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // Nothing more yet: wait for it, for a while.
    return !(n < 0 && errno == EAGAIN) || Clock::now() >= peer.deadline;
  }
  if (peer.received != request_)
    return true;
  const std::string_view answer = raise() ? kRaised : kNoWindow;
  send(peer.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
  return true;
}

}  // namespace engine
