#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The real executable as a child process: its own environment changes, standard input from a
// pipe, standard error to a file. Waits are bounded by a timeout and never sleep.
class Child {
 public:
  // `env` entries replace the inherited ones; an empty value removes the variable.
  Child(const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::map<std::string, std::string>& env, const std::filesystem::path& errFile);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Writes to the child's standard input.
  void Send(const std::string& text);
  void Signal(int signal);
  pid_t Pid() const { return pid_; }
  // The next line of the child's standard output, or nothing at its end.
  std::optional<std::string> ReadLine();
  // The exit code, or nothing when it did not exit within `seconds` (then it is killed) or died
  // of a signal.
  std::optional<int> Wait(double seconds = 60);

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool waited_ = false;
};

// Runs the program to its end with nothing on standard input; the exit code (nothing on a
// timeout) and, in `err`, what it wrote to standard error.
std::optional<int> RunToEnd(const std::filesystem::path& program,
                            const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, std::string& err,
                            std::string* out = nullptr);

}  // namespace test
