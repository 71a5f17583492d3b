#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Folder.h"

namespace engine {

// How a later start on the same data folder reaches the copy that runs on it: a local socket,
// <id>.sock in the folder (its owner's only, as the folder is). A peer of another user is ignored
// on both ends, and the only request is one fixed line: "<id> raise".
class InstanceSocket {
 public:
  // What the running copy said.
  enum class Answer {
    None,      // no copy listens, it is another user's, or it did not answer in time
    Raised,    // its window is in front now
    NoWindow,  // it runs without a window
  };

  // Asks the copy listening in `folder` to bring its window to the front, waiting at most
  // `timeout` for its answer. Makes nothing on disk. `owner` is the user the listener must run as.
  static Answer AskToRaise(const Folder& folder, std::string_view appId,
                           std::chrono::milliseconds timeout, uid_t owner = geteuid());

  // Listens in `folder`, which this process holds (a socket left by a copy that is gone is
  // replaced). Nothing, with the reason in `error`, when it cannot; the game runs on without.
  // Only peers running as `peer` are heard.
  static std::unique_ptr<InstanceSocket> Listen(const Folder& folder, std::string_view appId,
                                                std::string& error, uid_t peer = geteuid());
  // Removes the socket, when it is still the one made here.
  ~InstanceSocket();
  InstanceSocket(const InstanceSocket&) = delete;
  InstanceSocket& operator=(const InstanceSocket&) = delete;

  // Answers what arrived, without waiting: `raise` is asked for each raise request (true: the
  // window is in front) and the answer goes back. A peer that says nothing is dropped after a
  // second, and so is one that says something else.
  void Poll(const std::function<bool()>& raise);

 private:
  struct Peer {
    int fd = -1;
    std::string received;
    std::chrono::steady_clock::time_point deadline;
  };

  InstanceSocket(int dirFd, std::string name, std::string request, int fd, uid_t peer)
      : dirFd_(dirFd), name_(std::move(name)), request_(std::move(request)), fd_(fd), peer_(peer) {}
  // Whether the request from `peer` is complete (it is then answered) or it is to be dropped.
  bool Serve(Peer& peer, const std::function<bool()>& raise);

  int dirFd_ = -1;
  std::string name_;
  std::string request_;
  int fd_ = -1;
  uid_t peer_;
  ino_t inode_ = 0;
  std::vector<Peer> peers_;
};

}  // namespace engine
