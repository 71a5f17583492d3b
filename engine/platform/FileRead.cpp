#include "engine/platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0)
      close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string& problem) {
  return ReadRegularFileAt(AT_FDCWD, file.string(), maxBytes, problem);
}

std::optional<std::string> ReadRegularFileAt(int dirFd, const std::string& name, size_t maxBytes,
                                             std::string& problem) {
  errno = 0;
  // Looked at before it is opened: opening a device may already do something.
  struct stat info {};
  if (fstatat(dirFd, name.c_str(), &info, 0) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = S_ISDIR(info.st_mode) ? "it is a folder" : "it is no regular file";
    return std::nullopt;
  }
  // O_NONBLOCK: a FIFO put there since the look, without a writer, would otherwise hold the open.
  const Fd fd(openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (fstat(fd.get(), &info) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = S_ISDIR(info.st_mode) ? "it is a folder" : "it is no regular file";
    return std::nullopt;
  }
  const auto size = static_cast<uintmax_t>(info.st_size);
  if (size > maxBytes) {
    problem = "it is " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t done = 0;
  // A file that grows while it is read is cut at the size it had, one that shrinks is refused.
  while (done < bytes.size()) {
    const ssize_t n = read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      problem = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) {
      problem = "it cannot be read whole";
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace engine
