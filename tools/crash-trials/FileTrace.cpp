// crash-trials-trace: an LD_PRELOAD library that records what a program does to the files under one
// folder, for crash-trials --power-loss to replay up to any point.
//
// CRASH_TRIALS_ROOT names the folder (absolute), CRASH_TRIALS_LOG the record (appended). One
// record a line, fields split by tabs; a write is followed by its bytes:
//   open FD PATH FLAGS | write FD LENGTH\n<bytes> | pwrite FD OFFSET LENGTH\n<bytes> |
//   truncate FD LENGTH | sync FD | close FD | mkdir PATH | rename FROM TO | link FROM TO |
//   unlink PATH | rmdir PATH
// Only calls that succeed are recorded; calls outside the folder pass untouched.
#undef _FORTIFY_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Wraps the C library's file calls and appends a record of those that touch the root folder to a
// log. Most wrappers call the real function first, then take the lock and let a helper write one
// record; close and closedir forget the descriptor before the real call. Opened remembers the
// absolute path of each descriptor in fdPaths, and later writes, truncations, syncs and closes are
// recorded only for descriptors found there. Calls that take paths are resolved and compared with
// the root on the spot. Setup runs on the first open or path call, and while logFd is negative
// nothing is recorded.
constexpr int kMaxFds = 4096;

// The next definition of `name`: the C library's.
template <typename Function>
Function Real(const char* name) {
  // RTLD_NEXT searches only the libraries after this one, so a wrapper does not find itself and
  // call itself for ever.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

extern "C" {

// Guards fdPaths, the log and the state of Setup. Setup, Opened, OnePath, TwoPaths, Tracked and
// Emit expect it to be held; Synced and Forget take it themselves. It is not recursive, so calling
// those two, or a wrapper, with it held would hang.
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char root[PATH_MAX];
// Stays 0 until Setup accepts a root, and Inside then refuses every path.
static size_t rootLength;
static int logFd = -1;
// Copies made by strdup and owned by this table, indexed by descriptor; null means the descriptor
// is not followed.
static char* fdPaths[kMaxFds];

static void Setup(void) {
  static int done;
  if (done)
    return;
  // Set before the variables are checked, so a process without them looks once and then stays
  // silent.
  done = 1;
  const char* r = getenv("CRASH_TRIALS_ROOT");
  const char* l = getenv("CRASH_TRIALS_LOG");
  if (r == nullptr || l == nullptr || strlen(r) + 1 >= sizeof root)
    return;
  strcpy(root, r);
  rootLength = strlen(root);
  // The direct system call goes round the open wrapper in this library, which would wait for the
  // lock already held. O_APPEND puts each write at the end of the log, and O_CLOEXEC keeps the
  // descriptor out of programs that the traced one executes.
  logFd = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, l, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
}

// `path` made absolute against `dirFd` and without "." or ".." parts, into `out`; 0 when it
// cannot be said.
static int Resolve(int dirFd, const char* path, char* out) {
  // Room for a folder and a relative path together; the result is measured against PATH_MAX part
  // by part below.
  char joined[2 * PATH_MAX];
  if (path[0] == '/') {
    snprintf(joined, sizeof joined, "%s", path);
  } else if (dirFd == AT_FDCWD) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
      return 0;
    // A relative path is joined to the working folder as it is now, after the real call.
    snprintf(joined, sizeof joined, "%s/%s", cwd, path);
  } else if (dirFd >= 0 && dirFd < kMaxFds && fdPaths[dirFd] != nullptr) {
    // A path relative to a folder descriptor can be resolved only if that folder was itself
    // recorded by Opened.
    snprintf(joined, sizeof joined, "%s/%s", fdPaths[dirFd], path);
  } else {
    return 0;
  }
  size_t length = 0;
  out[0] = '\0';
  // Works on the text alone, so the path need not exist any more, as after an unlink. strtok skips
  // empty parts, so doubled and trailing slashes vanish: "/a//b/../c/./d" becomes "/a/c/d".
  for (char* part = strtok(joined, "/"); part != nullptr; part = strtok(nullptr, "/")) {
    if (strcmp(part, ".") == 0)
      continue;
    if (strcmp(part, "..") == 0) {
      // Drops the last part kept so far; a ".." at the top leaves the path empty, as the root
      // folder is its own parent.
      char* slash = strrchr(out, '/');
      length = slash != nullptr ? static_cast<size_t>(slash - out) : 0;
      out[length] = '\0';
      continue;
    }
    // The 2 stands for the slash before the part and the null after it.
    if (length + strlen(part) + 2 >= PATH_MAX)
      return 0;
    out[length++] = '/';
    strcpy(out + length, part);
    length += strlen(part);
  }
  if (length == 0)
    strcpy(out, "/");
  return 1;
}

// The character after the prefix has to be a slash or the end: with root "/tmp/run", "/tmp/run/a"
// is inside and "/tmp/run2" is not. The root is compared as given, so it must be in the form
// Resolve produces, without a trailing slash.
static int Inside(const char* path) {
  return rootLength > 0 && strncmp(path, root, rootLength) == 0 &&
         (path[rootLength] == '/' || path[rootLength] == '\0');
}

static void Emit(const char* line, const void* bytes, size_t length) {
  // One write for the header and the bytes, so records of threads never interleave.
  size_t headerLength = strlen(line);
  char* record = static_cast<char*>(malloc(headerLength + length));
  // Without memory the record is dropped and the traced program goes on.
  if (record == nullptr)
    return;
  memcpy(record, line, headerLength);
  if (length > 0)
    memcpy(record + headerLength, bytes, length);
  size_t done = 0;
  while (done < headerLength + length) {
    // A system call again, because the write wrapper would try to take the lock a second time. A
    // short write is continued from where it stopped; an error gives up on the rest.
    long n = syscall(SYS_write, logFd, record + done, headerLength + length - done);
    if (n <= 0)
      break;
    done += static_cast<size_t>(n);
  }
  free(record);
}

// Needs the lock, since other threads change the table.
static int Tracked(int fd) {
  return logFd >= 0 && fd >= 0 && fd < kMaxFds && fdPaths[fd] != nullptr;
}

static void Opened(int dirFd, const char* path, int flags, int fd) {
  char full[PATH_MAX];
  if (fd < 0 || fd >= kMaxFds || logFd < 0 || !Resolve(dirFd, path, full) || !Inside(full))
    return;
  // A descriptor number can come round again without its close having passed through here, so an
  // older path is freed first.
  free(fdPaths[fd]);
  fdPaths[fd] = strdup(full);
  char line[PATH_MAX + 64];
  snprintf(line, sizeof line, "open\t%d\t%s\t%d\n", fd, full, flags);
  Emit(line, nullptr, 0);
}

// Called only after the real call succeeded. The verb goes into the record as it stands, so it
// must be one that ParseTrace knows.
static void OnePath(const char* verb, int dirFd, const char* path) {
  Setup();
  char full[PATH_MAX];
  if (logFd < 0 || !Resolve(dirFd, path, full) || !Inside(full))
    return;
  char line[PATH_MAX + 16];
  snprintf(line, sizeof line, "%s\t%s\n", verb, full);
  Emit(line, nullptr, 0);
}

// One end inside the folder is enough, so moves into and out of it are recorded too; both paths
// are written in absolute form.
static void TwoPaths(const char* verb, int fromFd, const char* from, int toFd, const char* to) {
  Setup();
  char a[PATH_MAX];
  char b[PATH_MAX];
  if (logFd < 0 || !Resolve(fromFd, from, a) || !Resolve(toFd, to, b) || (!Inside(a) && !Inside(b)))
    return;
  char line[2 * PATH_MAX + 16];
  snprintf(line, sizeof line, "%s\t%s\t%s\n", verb, a, b);
  Emit(line, nullptr, 0);
}

// All four open wrappers end here; `symbol` picks which real function is called. The real call
// runs outside the lock, so an open that blocks does not hold up other threads.
static int OpenAt(const char* symbol, int dirFd, const char* path, int flags, mode_t mode) {
  using Function = int (*)(int, const char*, int, ...);
  // Static locals look the symbols up once, on the first call.
  static const Function realOpenAt = Real<Function>("openat");
  static const Function realOpenAt64 = Real<Function>("openat64");
  const int fd =
      (strcmp(symbol, "openat") == 0 ? realOpenAt : realOpenAt64)(dirFd, path, flags, mode);
  pthread_mutex_lock(&lock);
  Setup();
  Opened(dirFd, path, flags, fd);
  pthread_mutex_unlock(&lock);
  return fd;
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// openat with AT_FDCWD does the same as open, so one path serves both.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", AT_FDCWD, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", dirFd, path, flags, mode);
}

// The record carries the count the system accepted, not the one asked for: if 60 of 100 bytes were
// taken, the header says 60 and 60 bytes follow. A failed or empty write leaves no record.
ssize_t write(int fd, const void* bytes, size_t length) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t n = real(fd, bytes, length);
  pthread_mutex_lock(&lock);
  if (n > 0 && Tracked(fd)) {
    char line[64];
    snprintf(line, sizeof line, "write\t%d\t%zd\n", fd, n);
    Emit(line, bytes, static_cast<size_t>(n));
  }
  pthread_mutex_unlock(&lock);
  return n;
}

// The offset is recorded because pwrite neither uses nor moves the descriptor's own position.
ssize_t pwrite(int fd, const void* bytes, size_t length, off_t offset) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const ssize_t n = real(fd, bytes, length, offset);
  pthread_mutex_lock(&lock);
  if (n > 0 && Tracked(fd)) {
    char line[96];
    snprintf(line, sizeof line, "pwrite\t%d\t%lld\t%zd\n", fd, static_cast<long long>(offset), n);
    Emit(line, bytes, static_cast<size_t>(n));
  }
  pthread_mutex_unlock(&lock);
  return n;
}

// The length is widened to long long so that the format fits whatever the size of off_t.
int ftruncate(int fd, off_t length) {
  static const auto real = Real<int (*)(int, off_t)>("ftruncate");
  const int result = real(fd, length);
  pthread_mutex_lock(&lock);
  if (result == 0 && Tracked(fd)) {
    char line[96];
    snprintf(line, sizeof line, "truncate\t%d\t%lld\n", fd, static_cast<long long>(length));
    Emit(line, nullptr, 0);
  }
  pthread_mutex_unlock(&lock);
  return result;
}

// The real sync has already returned when this runs, as its result is an argument, so no record
// claims a sync that is still under way. fsync and fdatasync leave the same record.
static int Synced(int fd, int result) {
  pthread_mutex_lock(&lock);
  if (result == 0 && Tracked(fd)) {
    char line[64];
    snprintf(line, sizeof line, "sync\t%d\n", fd);
    Emit(line, nullptr, 0);
  }
  pthread_mutex_unlock(&lock);
  return result;
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  return Synced(fd, real(fd));
}

int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  return Synced(fd, real(fd));
}

// Writes the close record and clears the entry under one lock, so no other thread sees a closed
// record with the path still in place.
static void Forget(int fd) {
  pthread_mutex_lock(&lock);
  if (Tracked(fd)) {
    char line[64];
    snprintf(line, sizeof line, "close\t%d\n", fd);
    Emit(line, nullptr, 0);
    free(fdPaths[fd]);
    fdPaths[fd] = nullptr;
  }
  pthread_mutex_unlock(&lock);
}

// Forget has to come first: once the real close frees the number, another thread's open may
// receive it, and a late Forget would throw away the new file's path.
int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  Forget(fd);
  return real(fd);
}

// dirfd must be read while the stream exists, since the real call releases it. The library closes
// the descriptor internally, so the entry is cleared here.
int closedir(DIR* dir) {
  static const auto real = Real<int (*)(DIR*)>("closedir");
  Forget(dirfd(dir));
  return real(dir);
}

int mkdir(const char* path, mode_t mode) {
  static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  const int result = real(path, mode);
  pthread_mutex_lock(&lock);
  if (result == 0)
    OnePath("mkdir", AT_FDCWD, path);
  pthread_mutex_unlock(&lock);
  return result;
}

// Recorded with the same verb as mkdir; the folder descriptor is resolved away into the absolute
// path.
int mkdirat(int dirFd, const char* path, mode_t mode) {
  static const auto real = Real<int (*)(int, const char*, mode_t)>("mkdirat");
  const int result = real(dirFd, path, mode);
  pthread_mutex_lock(&lock);
  if (result == 0)
    OnePath("mkdir", dirFd, path);
  pthread_mutex_unlock(&lock);
  return result;
}

int unlink(const char* path) {
  static const auto real = Real<int (*)(const char*)>("unlink");
  const int result = real(path);
  pthread_mutex_lock(&lock);
  if (result == 0)
    OnePath("unlink", AT_FDCWD, path);
  pthread_mutex_unlock(&lock);
  return result;
}

int rmdir(const char* path) {
  static const auto real = Real<int (*)(const char*)>("rmdir");
  const int result = real(path);
  pthread_mutex_lock(&lock);
  if (result == 0)
    OnePath("rmdir", AT_FDCWD, path);
  pthread_mutex_unlock(&lock);
  return result;
}

// One call removes both files and folders; the flag decides which verb the record gets.
int unlinkat(int dirFd, const char* path, int flags) {
  static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  const int result = real(dirFd, path, flags);
  pthread_mutex_lock(&lock);
  if (result == 0)
    OnePath((flags & AT_REMOVEDIR) != 0 ? "rmdir" : "unlink", dirFd, path);
  pthread_mutex_unlock(&lock);
  return result;
}

int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  const int result = real(from, to);
  pthread_mutex_lock(&lock);
  if (result == 0)
    TwoPaths("rename", AT_FDCWD, from, AT_FDCWD, to);
  pthread_mutex_unlock(&lock);
  return result;
}

// Each path is resolved against its own folder descriptor.
int renameat(int fromFd, const char* from, int toFd, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  const int result = real(fromFd, from, toFd, to);
  pthread_mutex_lock(&lock);
  if (result == 0)
    TwoPaths("rename", fromFd, from, toFd, to);
  pthread_mutex_unlock(&lock);
  return result;
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned int flags) {
  static const auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int result = real(fromFd, from, toFd, to, flags);
  pthread_mutex_lock(&lock);
  if (result == 0)
    TwoPaths("rename", fromFd, from, toFd, to);
  pthread_mutex_unlock(&lock);
  return result;
}

int link(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("link");
  const int result = real(from, to);
  pthread_mutex_lock(&lock);
  if (result == 0)
    TwoPaths("link", AT_FDCWD, from, AT_FDCWD, to);
  pthread_mutex_unlock(&lock);
  return result;
}

int linkat(int fromFd, const char* from, int toFd, const char* to, int flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  const int result = real(fromFd, from, toFd, to, flags);
  pthread_mutex_lock(&lock);
  if (result == 0)
    TwoPaths("link", fromFd, from, toFd, to);
  pthread_mutex_unlock(&lock);
  return result;
}

}  // extern "C"
