#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

// mkdir -p with 0700 for every folder it makes; folders that exist keep their mode.
bool MakeFolders(const std::filesystem::path& dir, std::string& error) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : dir) {
    made /= part;
    if (mkdir(made.c_str(), 0700) == 0 || errno == EEXIST)
      continue;
    error = ErrnoText();
    return false;
  }
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) {
    error = ErrnoText();
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "it is not a folder";
    return false;
  }
  return true;
}

bool CanWriteIn(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path probe = dir / (".write-check-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  // No fsync: whether the folder takes files is the question; the store syncs its own writes.
  const bool written = write(fd, "ok", 2) == 2;
  if (!written)
    error = ErrnoText();
  close(fd);
  unlink(probe.c_str());
  return written;
}

}  // namespace

std::string PrepareDataFolder(const std::filesystem::path& dir) {
  std::string why;
  if (!MakeFolders(dir, why))
    return "the data folder " + dir.string() + " cannot be made: " + why;
  if (!CanWriteIn(dir, why))
    return "the data folder " + dir.string() + " cannot be written: " + why +
           " (the game could not save; choose another with --data-dir)";
  return {};
}

std::unique_ptr<DataLock> DataLock::Acquire(const std::filesystem::path& dir,
                                            std::string_view appId, std::string& error) {
  const std::filesystem::path file = dir / (std::string(appId) + ".lock");
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot lock the data folder " + dir.string() + ": " + ErrnoText();
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    error = held ? "the data folder " + dir.string() + " is in use by another copy of " +
                       std::string(appId) +
                       "; close it first, or choose "
                       "another folder with --data-dir"
                 : "cannot lock the data folder " + dir.string() + ": " + ErrnoText();
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataLock>(new DataLock(dir, fd));
}

DataLock::~DataLock() {
  if (fd_ >= 0)
    close(fd_);
}

}  // namespace engine
