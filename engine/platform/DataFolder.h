#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Makes the data folder, with any missing parents, readable by its owner only (as the
// platform's default folder is), and checks that a file can be written there. Empty when the
// folder is ready, else a sentence saying why it is not.
std::string PrepareDataFolder(const std::filesystem::path& dir);

// Holds a data folder for this process, so two copies of the game never write one profile over
// each other. The lock is the kernel's (flock on a file in the folder): it goes with the process,
// however the process ends.
class DataLock {
 public:
  // Holds `dir` for the program `appId` (its lock file is <id>.lock). Nothing, with a sentence in
  // `error`, when another process holds the folder or the lock file cannot be made.
  static std::unique_ptr<DataLock> Acquire(const std::filesystem::path& dir, std::string_view appId,
                                           std::string& error);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  DataLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

  std::filesystem::path folder_;
  int fd_ = -1;
};

}  // namespace engine
