#include "engine/platform/DataFolder.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// As ssh does for its keys: a folder that someone else can write lets them put their files or
// links under the game's names.
std::string RefusedMode(const Folder& folder) {
  const std::optional<struct stat> info = folder.Status();
  const std::string path = folder.Path().string();
  if (!info)
    return "cannot look at the data folder " + path + ": " + ErrnoText();
  if (info->st_uid != geteuid() && info->st_uid != 0) {
    return "the data folder " + path + " belongs to another user (uid " +
           std::to_string(info->st_uid) + "); choose a folder of your own with --data-dir";
  }
  if ((info->st_mode & 022) != 0) {
    return "the data folder " + path + " can be written by others (mode " +
           OctalMode(info->st_mode) + "); make it yours only with: chmod 700 '" + path + "'";
  }
  return {};
}

constexpr std::string_view kWriteCheck = ".write-check-";

// Whether a file can be made in the folder: the name is new, never followed, and removed after.
bool CanWriteIn(const Folder& folder, std::string& error) {
  const std::string probe = std::string(kWriteCheck) + std::to_string(getpid());
  folder.Remove(probe);
  // No sync of the data: whether the folder takes files is the question.
  if (!folder.WriteNew(probe, "ok")) {
    error = ErrnoText();
    return false;
  }
  folder.Remove(probe);
  return true;
}

// The process a file of one run is named after: .write-check-<pid>, or <name>.tmp-<pid> of a
// write cut short; 0 for another name.
pid_t NamedProcess(const std::string& name) {
  constexpr std::string_view kTemporary = ".tmp-";
  size_t start = std::string::npos;
  if (name.rfind(kWriteCheck, 0) == 0)
    start = kWriteCheck.size();
  else if (const size_t at = name.rfind(kTemporary); at != std::string::npos && at > 0)
    start = at + kTemporary.size();
  if (start == std::string::npos)
    return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data() + start, name.data() + name.size(), pid);
  return ec == std::errc() && end == name.data() + name.size() && pid > 0 ? pid : 0;
}

// A start killed during its write check or during a write, or whose removal failed, leaves its
// file behind. Only files of processes that are gone are removed: a live one may still be at it.
void RemoveLeftoversOfGoneProcesses(const Folder& folder) {
  for (const std::string& name : folder.Names()) {
    const pid_t pid = NamedProcess(name);
    if (pid == 0 || pid == getpid())
      continue;
    if (kill(pid, 0) != 0 && errno == ESRCH && folder.Remove(name))
      Log::Info("removed " + (folder.Path() / name).string() + " of a start that is gone");
  }
}

}  // namespace

std::unique_ptr<DataLock> DataLock::Acquire(const std::filesystem::path& dir,
                                            std::string_view appId, std::string& error,
                                            bool* inUse) {
  std::string why;
  if (!Folder::Make(dir, why)) {
    error = "the data folder " + dir.string() + " cannot be made: " + why;
    return nullptr;
  }
  std::optional<Folder> folder = Folder::Open(dir, why);
  if (!folder) {
    error = "cannot lock the data folder " + dir.string() + ": " + why;
    return nullptr;
  }
  if (error = RefusedMode(*folder); !error.empty())
    return nullptr;
  std::unique_ptr<DataLock> lock(
      new DataLock(std::move(*folder), std::string(appId) + ".lock", std::string(appId)));
  if (!lock->Take(error)) {
    if (inUse != nullptr)
      *inUse = lock->inUse_;
    return nullptr;
  }
  lock->held_ = true;
  return lock;
}

DataLock::~DataLock() {
  ReleaseLockFile();
}

bool DataLock::Take(std::string& error) {
  const std::string dir = folder_.Path().string();
  const std::string inUse = "the data folder " + dir + " is in use by another copy of " + appId_ +
                            "; close it first, or choose another folder with --data-dir";
  // Some file systems (network mounts) cannot lock a folder; the lock file holds alone there.
  if (flock(folder_.Fd(), LOCK_EX | LOCK_NB) == 0) {
    folderLocked_ = true;
  } else if (errno == EWOULDBLOCK) {
    error = inUse;
    inUse_ = true;
    return false;
  }
  std::string why;
  ReleaseLockFile();
  lockFd_ = folder_.OpenRegular(lockName_, why);
  if (lockFd_ < 0) {
    error = errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT
                ? "the data folder " + dir + " cannot be written: " + why +
                      " (the game could not save; choose another with --data-dir)"
                : "cannot lock the data folder " + dir + ": " + why;
    return false;
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    inUse_ = errno == EWOULDBLOCK;
    error = inUse_ ? inUse : "cannot lock the data folder " + dir + ": " + ErrnoText();
    ReleaseLockFile();
    return false;
  }
  RemoveLeftoversOfGoneProcesses(folder_);
  if (!CanWriteIn(folder_, why)) {
    error = "the data folder " + dir + " cannot be written: " + why +
            " (the game could not save; choose another with --data-dir)";
    return false;
  }
  return true;
}

bool DataLock::LockFileIsHeld() const {
  struct stat held {};
  struct stat named {};
  return lockFd_ >= 0 && fstat(lockFd_, &held) == 0 &&
         fstatat(folder_.Fd(), lockName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void DataLock::ReleaseLockFile() {
  if (lockFd_ >= 0)
    close(lockFd_);
  lockFd_ = -1;
}

bool DataLock::Confirm(std::string& error) {
  const std::filesystem::path path = folder_.Path();
  const std::string stop = "; nothing more is saved, so no two copies write over each other";
  if (!folder_.IsAtPath()) {
    // Removed, moved or replaced while the game ran: what is at the path now is held anew, with
    // the same checks as at start.
    std::string why;
    if (!Folder::Make(path, why)) {
      error = "the data folder " + path.string() + " is gone and cannot be made again: " + why;
      return false;
    }
    std::optional<Folder> again = Folder::Open(path, why);
    if (!again) {
      error = "the data folder " + path.string() + " is gone and cannot be opened again: " + why;
      return false;
    }
    if (error = RefusedMode(*again); !error.empty())
      return false;
    Log::Warning("the data folder " + path.string() +
                 " was removed or replaced while the game ran; holding the one there now");
    folder_ = std::move(*again);
    folderLocked_ = false;
    held_ = false;
  }
  if (!held_) {
    held_ = Take(error);
    if (!held_)
      error += stop;
    return held_;
  }
  if (LockFileIsHeld())
    return true;
  if (!folderLocked_) {
    error = "the lock file " + (path / lockName_).string() +
            " was removed or replaced while the game ran, and this file system cannot lock the "
            "folder itself" +
            stop;
    return false;
  }
  // The folder's lock still holds: the lock file is only put back for copies that look at it.
  std::string why;
  ReleaseLockFile();
  lockFd_ = folder_.OpenRegular(lockName_, why);
  if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    error = "the lock file " + (path / lockName_).string() +
            " was replaced while the game ran and cannot be locked again" +
            (why.empty() ? "" : ": " + why) + stop;
    ReleaseLockFile();
    return false;
  }
  return true;
}

}  // namespace engine
