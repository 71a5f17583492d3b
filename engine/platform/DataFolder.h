#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Folder.h"

namespace engine {

// Holds a data folder for this process, so two copies of the game never write one profile over
// each other. The locks are the kernel's (flock), on the folder itself and on <id>.lock in it
// (which copies before the folder lock look at): they go with the process, however it ends, and
// the folder's holds whatever happens to the lock file.
class DataLock {
 public:
  // Makes `dir` when missing (Folder::Make), refuses one that others can write or that belongs to
  // another user, locks it for the program `appId` and checks that a file can be written there.
  // Nothing, with a sentence in `error`, when any of that fails or another process holds it
  // (`inUse` then says true).
  static std::unique_ptr<DataLock> Acquire(const std::filesystem::path& dir, std::string_view appId,
                                           std::string& error, bool* inUse = nullptr);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }
  // The folder held at start.
  const Folder& GetFolder() const { return folder_; }

  // Before each save: whether this process still holds the folder at Path(). A folder removed
  // since is made again and locked; a lock file removed or replaced gets its lock back. False,
  // with a sentence in `error`, when another copy holds what is there now or the folder cannot
  // be held again: nothing may be saved then.
  bool Confirm(std::string& error);

 private:
  DataLock(Folder folder, std::string lockName, std::string appId)
      : folder_(std::move(folder)), lockName_(std::move(lockName)), appId_(std::move(appId)) {}

  // Takes the folder's locks and checks that it can be written; false with `error` set, and
  // inUse_ when another process holds them.
  bool Take(std::string& error);
  // Whether the lock file in the folder is still the one this process locked.
  bool LockFileIsHeld() const;
  void ReleaseLockFile();

  Folder folder_;
  std::string lockName_;
  std::string appId_;
  // Whether both locks were taken on folder_; false after a folder replaced under the path was
  // found held by another copy.
  bool held_ = false;
  bool folderLocked_ = false;
  bool inUse_ = false;
  int lockFd_ = -1;
};

}  // namespace engine
