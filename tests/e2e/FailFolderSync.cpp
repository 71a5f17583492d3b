// Preloaded into the game: fsync of the folder named by QUORVIX_TEST_FAIL_SYNC fails with EIO, as
// a failing disk makes it; every other fsync is the system's.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  const char* failing = std::getenv("QUORVIX_TEST_FAIL_SYNC");
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (failing != nullptr && n > 0 && std::string(target, static_cast<size_t>(n)) == failing) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}
