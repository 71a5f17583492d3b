/*
 * Starts a program with its standard input and output on pipes and its standard error in a file,
 * then talks to it line by line. The constructor forks, Send and ReadLine carry the conversation,
 * and Wait ends the input, waits for the exit up to a limit and reaps the process. Reaping sets
 * waited_, after which neither Signal nor the destructor uses the pid, as the system may have
 * given it to another process. RunToEnd strings these steps together for a program that needs no
 * input.
 */
#include "Child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "support/TempDir.h"

namespace test {

Child::Child(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env, const std::filesystem::path& errFile) {
  // The pipe ends are close-on-exec, so only the dup2 copies on descriptors 0 and 1 survive execv.
  // Otherwise the program would hold the write end of its own input and never see it end.
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  in_ = fdopen(in[1], "w");
  out_ = fdopen(out[0], "r");
}

Child::~Child() {
  if (in_ != nullptr)
    std::fclose(in_);
  if (out_ != nullptr)
    std::fclose(out_);
  if (pid_ > 0 && !waited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (pidfd_ >= 0)
    close(pidfd_);
}

void Child::Send(const std::string& text) {
  std::fputs(text.c_str(), in_);
  std::fflush(in_);
}

void Child::Signal(int signal) {
  if (pid_ > 0 && !waited_)
    kill(pid_, signal);
}

std::optional<std::string> Child::ReadLine() {
  std::string line;
  for (int c; (c = std::fgetc(out_)) != EOF;) {
    if (c == '\n')
      return line;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? std::nullopt : std::optional<std::string>(line);
}

std::optional<int> Child::Wait(double seconds) {
  if (pid_ <= 0)
    return std::nullopt;
  // Standard input ends, as it does for a program whose caller is done with it.
  if (in_ != nullptr) {
    std::fclose(in_);
    in_ = nullptr;
  }
  pollfd exited{pidfd_, POLLIN, 0};
  // A result of 0 is the timeout: the kill lets the waitpid below return, and a death by signal
  // gives the caller nothing.
  if (poll(&exited, 1, static_cast<int>(seconds * 1000)) <= 0)
    kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  waited_ = true;
  if (!WIFEXITED(status))
    return std::nullopt;
  return WEXITSTATUS(status);
}

std::optional<int> RunToEnd(const std::filesystem::path& program,
                            const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, std::string& err,
                            std::string* out) {
  TempDir dir;
  std::optional<int> code;
  {
    Child child(program, args, env, dir / "err.txt");
    child.Send("");
    if (out != nullptr) {
      while (const std::optional<std::string> line = child.ReadLine())
        *out += *line + "\n";
    }
    code = child.Wait();
  }
  err = ReadFile(dir / "err.txt");
  return code;
}

}  // namespace test
