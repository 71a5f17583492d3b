/*
 * Does file work inside one open folder: the descriptor from Open is handed to the *at calls, so
 * reads, writes, moves and removals stay in that folder even when its path is renamed or replaced.
 * Make prepares the path beforehand, and IsAtPath tells whether the path still leads to the held
 * folder. Replace goes through a temporary file, a sync and a rename, while WriteNew and
 * MoveNoReplace refuse a name that is taken. The renames, the link and the folder sync run through
 * the FolderCalls table given to Open. Several failures are told through errno, so cleanup must
 * not disturb it.
 */
#include "engine/platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/FileRead.h"

namespace engine {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

int SystemRenameNoReplace(int dirFd, const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has no renameat2: MoveNoReplace links instead.
  (void)dirFd, (void)from, (void)to;
  errno = ENOSYS;
  return -1;
#else
  return renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE);
#endif
}

int SystemLink(int dirFd, const char* from, const char* to) {
  return linkat(dirFd, from, dirFd, to, 0);
}

int SystemRename(int dirFd, const char* from, const char* to) {
  return renameat(dirFd, from, dirFd, to);
}

int SystemSyncFolder(int dirFd) {
  return fsync(dirFd);
}

// The errors of a file system that cannot sync a folder at all, as against one that failed to.
bool CannotSyncFolders(int error) {
  return error == EINVAL || error == EROFS || error == EOPNOTSUPP;
}

// One write may take only part of the bytes: of 10 with 4 taken, the next call starts at offset 4
// with 6 left. A result of 0 counts as failure, since retrying it could loop forever. Empty input
// succeeds without a call.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncPath(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Creates `name` in `dirFd` for writing, never through a link and never over a file there.
int CreateExclusive(int dirFd, const std::string& name) {
  return openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

FolderCalls FolderCalls::System() {
  // The first three functions have the same signature, so swapping them would still compile.
  return {SystemRenameNoReplace, SystemLink, SystemRename, SystemSyncFolder};
}

bool Folder::Make(const std::filesystem::path& path, std::string& error) {
  // Grows the path one part at a time: for "/a/b" it skips "/", then makes "/a" and "/a/b".
  std::filesystem::path made;
  for (const std::filesystem::path& part : path) {
    made /= part;
    // The root is there (and some file systems answer EINVAL for it).
    if (made == made.root_path())
      continue;
    if (mkdir(made.c_str(), 0700) != 0) {
      // A part that exists keeps its mode, as the chmod below is skipped. EEXIST also comes for a
      // plain file, which the check after the loop catches when it is the last part.
      if (errno == EEXIST)
        continue;
      error = ErrnoText();
      return false;
    }
    // The umask may have taken bits off; a folder of ours is always its owner's only.
    if (chmod(made.c_str(), 0700) != 0) {
      error = ErrnoText();
      return false;
    }
    // As far as the file system allows: some cannot sync a folder, and still hold files.
    SyncPath(made.parent_path().empty() ? "." : made.parent_path());
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    error = ErrnoText();
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "it is not a folder";
    return false;
  }
  return true;
}

std::optional<Folder> Folder::Open(const std::filesystem::path& path, std::string& error,
                                   FolderCalls calls) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOTDIR ? "it is not a folder" : ErrnoText();
    return std::nullopt;
  }
  return Folder(path, fd, calls);
}

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), calls_(other.calls_) {
  // Ownership of the descriptor moves along; without the -1 both destructors would close the same
  // number.
  other.fd_ = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      close(fd_);
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    calls_ = other.calls_;
    other.fd_ = -1;
  }
  return *this;
}

Folder::~Folder() {
  if (fd_ >= 0)
    close(fd_);
}

bool Folder::IsAtPath() const {
  struct stat atPath {};
  const std::optional<struct stat> held = Status();
  // An inode number is unique only within its device, so both must match. A missing path gives
  // false.
  return held && stat(path_.c_str(), &atPath) == 0 && atPath.st_dev == held->st_dev &&
         atPath.st_ino == held->st_ino;
}

std::optional<struct stat> Folder::Status() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0)
    return std::nullopt;
  return info;
}

std::optional<std::string> Folder::Read(std::string_view name, size_t maxBytes,
                                        std::string& problem) const {
  problem.clear();
  std::optional<std::string> bytes = ReadRegularFileAt(fd_, std::string(name), maxBytes, problem);
  // Nothing returned with an empty problem means that no such file exists; other failures keep
  // their text.
  if (!bytes && errno == ENOENT)
    problem.clear();
  return bytes;
}

bool Folder::WriteNew(std::string_view name, const std::string& bytes) const {
  const int fd = CreateExclusive(fd_, std::string(name));
  if (fd < 0)
    return false;
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Kept because close and unlinkat may overwrite errno, which callers read for the reason.
  const int saved = errno;
  close(fd);
  if (!written) {
    unlinkat(fd_, std::string(name).c_str(), 0);
    errno = saved;
    return false;
  }
  // The result is ignored: the file counts as written even where the folder cannot be synced.
  Sync();
  return true;
}

bool Folder::Replace(std::string_view name, std::string_view temp, const std::string& bytes,
                     std::string& error) const {
  const std::string tempName(temp);
  int fd = CreateExclusive(fd_, tempName);
  // A file left by a crash, or a link planted under the name: the name goes, its target stays.
  if (fd < 0 && errno == EEXIST && unlinkat(fd_, tempName.c_str(), 0) == 0)
    fd = CreateExclusive(fd_, tempName);
  if (fd < 0) {
    error = "cannot write " + (path_ / tempName).string() + ": " + ErrnoText();
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the target name on an
  // incomplete file.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const std::string writeError = written ? "" : ErrnoText();
  close(fd);
  if (!written) {
    error = "cannot write " + (path_ / tempName).string() + ": " + writeError;
    unlinkat(fd_, tempName.c_str(), 0);
    return false;
  }
  const std::string target(name);
  if (calls_.rename(fd_, tempName.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + (path_ / target).string() + ": " + ErrnoText();
    unlinkat(fd_, tempName.c_str(), 0);
    return false;
  }
  // Makes the rename itself durable. The new content is already under the target name here, so a
  // failure below does not undo it.
  if (Sync())
    return true;
  error = "cannot sync " + path_.string() + ": " + ErrnoText();
  // Counts as success, but the text stays in error, so callers must go by the result.
  if (CannotSyncFolders(errno))
    return true;
  error += "; " + (path_ / target).string() + " is written but may not survive a power loss";
  return false;
}

bool Folder::MoveNoReplace(std::string_view from, std::string_view to) const {
  const std::string source(from);
  const std::string target(to);
  if (calls_.renameNoReplace(fd_, source.c_str(), target.c_str()) != 0) {
    // Only errors meaning that the call is not supported lead to the link; others, such as EEXIST
    // for a taken target, end the move.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      return false;
    // No RENAME_NOREPLACE here: a hard link never replaces either.
    if (calls_.link(fd_, source.c_str(), target.c_str()) != 0)
      return false;
    // Until this runs, both names refer to the same file, so the content is never without a name.
    unlinkat(fd_, source.c_str(), 0);
  }
  Sync();
  return true;
}

bool Folder::Remove(std::string_view name) const {
  return unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

std::vector<std::string> Folder::Names() const {
  std::vector<std::string> names;
  // A fresh open has its own read position, so each listing starts at the beginning. The stream
  // takes over this descriptor and closedir closes it, leaving fd_ open.
  const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return names;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order. The list is a copy, so callers may remove files while walking it;
  // it is also empty when the folder cannot be read.
  std::sort(names.begin(), names.end());
  return names;
}

bool Folder::Sync() const {
  return calls_.syncFolder(fd_) == 0;
}

int Folder::OpenRegular(std::string_view name, std::string& error) const {
  const std::string file(name);
  struct stat info {};
  // A missing file passes this check and is created by the open below.
  if (fstatat(fd_, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
    error = (path_ / file).string() +
            (S_ISLNK(info.st_mode) ? " is a link" : " is not a regular file") + "; remove it";
    // Set by hand since no system call failed here; DataLock::Take picks its message by errno.
    errno = EINVAL;
    return -1;
  }
  // The name may change after the check above: O_NOFOLLOW then refuses a link with ELOOP, and
  // O_NONBLOCK keeps a FIFO from holding up the open.
  const int fd =
      openat(fd_, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? (path_ / file).string() + " is a link; remove it"
                           : "cannot open " + (path_ / file).string() + ": " + ErrnoText();
    return -1;
  }
  // Asks the descriptor rather than the name, so the answer is about the file really opened.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = (path_ / file).string() + " is not a regular file; remove it";
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace engine
