#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DESEncrypt.h"
#include "engine/store/Store.h"
#include "player/PlayerInfo.h"

namespace test {

// quorvix --headless --script - as a child process, driven line by line. `args` come before
// --script, `env` is added to the environment, and stderr goes to `errFile` when one is given.
class Game {
 public:
  // `profileKey`, when given, replaces the profile key of the settings for this run.
  explicit Game(const std::filesystem::path& dataDir, const char* profileKey = nullptr)
      : Game(dataDir, {},
             profileKey != nullptr
                 ? std::map<std::string, std::string>{{"QUORVIX_PROFILE_KEY", profileKey}}
                 : std::map<std::string, std::string>{}) {}
  Game(const std::filesystem::path& dataDir, std::vector<std::string> args,
       const std::map<std::string, std::string>& env, const std::filesystem::path& errFile = {}) {
    std::vector<std::string> all = {QUORVIX_EXE, "--headless", "--seed",
                                    "1",         "--data-dir", dataDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--script", "-"});
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      if (!errFile.empty())
        std::freopen(errFile.c_str(), "w", stderr);
      for (const auto& [name, value] : env)
        setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& arg : all)
        argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(QUORVIX_EXE, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = fdopen(in[1], "w");
    fromGame_ = fdopen(out[0], "r");
  }
  ~Game() {
    if (toGame_ != nullptr)
      std::fclose(toGame_);
    if (fromGame_ != nullptr)
      std::fclose(fromGame_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Send(const std::string& lines) {
    std::fputs(lines.c_str(), toGame_);
    std::fflush(toGame_);
  }
  // Runs the commands, then waits until the game has done them; the dump line that comes back
  // (empty when the game has ended).
  std::string Do(const std::string& lines) {
    Send(lines + "dump -\n");
    std::string line;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, fromGame_) != nullptr) {
      line += buffer;
      if (!line.empty() && line.back() == '\n')
        return line;
    }
    return line;
  }
  void Signal(int signal) { kill(pid_, signal); }
  pid_t Pid() const { return pid_; }
  // The reader of the game's standard output goes away.
  void CloseOutput() {
    std::fclose(fromGame_);
    fromGame_ = nullptr;
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  FILE* toGame_ = nullptr;
  FILE* fromGame_ = nullptr;
};

// The profile stored in the data folder's prefs.json, deciphered with the key of the settings.
inline std::optional<PlayerInfo> StoredProfile(const std::filesystem::path& dataDir) {
  const std::optional<std::string> stored = engine::Store(dataDir).Get("PlayerInfo");
  if (!stored)
    return std::nullopt;
  const std::optional<std::string> json = DESEncrypt::Decrypt(*stored);
  return json ? PlayerInfo::FromJson(*json) : std::nullopt;
}

}  // namespace test
