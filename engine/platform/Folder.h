#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The calls a Folder makes that some file systems lack (FUSE and network mounts without hard
// links or RENAME_NOREPLACE); a test hands in others to stand for such a file system. Each
// returns 0, or -1 with errno set, as the system call does.
struct FolderCalls {
  int (*renameNoReplace)(int dirFd, const char* from, const char* to);
  int (*link)(int dirFd, const char* from, const char* to);
  int (*rename)(int dirFd, const char* from, const char* to);
  // fsync of the folder itself.
  int (*syncFolder)(int dirFd);

  static FolderCalls System();
};

// An open folder and the files in it, reached by name from the folder itself. A file is never
// reached through a link planted under its name, never created over one that exists (O_EXCL),
// and only regular files are read or written, so a FIFO or a device under a file's name neither
// hangs the game nor is written. Links in the folder's own path are followed, as a user's data
// folder may be one.
class Folder {
 public:
  // Makes `path` with its missing parents: every folder it makes is its owner's only (0700,
  // whatever the umask) and synced in its parent (where the file system can), so it survives a
  // power loss. False, with the reason in `error`, when a part cannot be made or `path` is no
  // folder.
  static bool Make(const std::filesystem::path& path, std::string& error);
  // Nothing, with the reason in `error`, when `path` cannot be opened as a folder.
  static std::optional<Folder> Open(const std::filesystem::path& path, std::string& error,
                                    FolderCalls calls = FolderCalls::System());

  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  int Fd() const { return fd_; }
  // Whether Path() still names this folder (it was not removed, moved or replaced).
  bool IsAtPath() const;
  // The folder's owner, mode and identity, or nothing when the system cannot say.
  std::optional<struct stat> Status() const;

  // The bytes of the regular file `name`: nothing with an empty `problem` when there is no such
  // file; nothing with the reason in `problem` when it is no regular file, holds more than
  // `maxBytes` or cannot be read whole.
  std::optional<std::string> Read(std::string_view name, size_t maxBytes,
                                  std::string& problem) const;
  // Creates `name` anew with `bytes`, synced, and syncs the folder as far as the file system
  // can; false, with errno kept (EEXIST when the name is taken), when it cannot.
  bool WriteNew(std::string_view name, const std::string& bytes) const;
  // Replaces `name` whole: `bytes` to the new file `temp` (a leftover or a link under that name
  // is removed first, never followed), synced, renamed over `name`, then the folder synced. A
  // crash leaves `name` old or new, never torn. False, with the reason in `error`, also when the
  // folder's sync fails (EIO, ENOSPC…: the new file is in place but may not survive a power
  // loss); true with a warning in `error` when the file system cannot sync a folder at all.
  bool Replace(std::string_view name, std::string_view temp, const std::string& bytes,
               std::string& error) const;
  // Gives `from` the new name `to` without replacing anything there: RENAME_NOREPLACE, else a
  // hard link and the old name removed; the folder synced. False with errno kept: EEXIST when
  // `to` is taken, another error when the file system can do neither.
  bool MoveNoReplace(std::string_view from, std::string_view to) const;
  // Removes the name `name` (a link itself, never its target); false when there was none.
  bool Remove(std::string_view name) const;
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;
  bool Sync() const;

  // Opens the regular file `name` for reading and writing, making it (0600) when missing; -1,
  // with the reason in `error` and errno kept, when it cannot or the name holds a link or no
  // regular file (errno EINVAL or ELOOP).
  int OpenRegular(std::string_view name, std::string& error) const;

 private:
  Folder(std::filesystem::path path, int fd, FolderCalls calls)
      : path_(std::move(path)), fd_(fd), calls_(calls) {}

  std::filesystem::path path_;
  int fd_ = -1;
  FolderCalls calls_;
};

}  // namespace engine
