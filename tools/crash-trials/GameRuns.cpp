/*
 * Runs the game as a child process over two pipes and examines the data folder it leaves behind.
 * Start hands out a Child whose two descriptors the caller must close and whose pid it must wait
 * for; Restart goes through that whole cycle itself, using Feed for the script. The folder checks
 * keep no state between calls and read the disk afresh, so their answer depends on when they are
 * called relative to a run.
 */
#include "GameRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DESEncrypt.h"

extern char** environ;

namespace trials {

namespace fs = std::filesystem;

std::optional<Child> Start(const std::string& game, const fs::path& data,
                           const std::map<std::string, std::string>& env) {
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of other children started at the same time; a stray
  // copy of a write end would hold back end of file. The dup2 copies below do not inherit the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string dir = data.string();
  std::vector<std::string> args = {game,         "--headless", "--seed",   "1",
                                   "--data-dir", dir,          "--script", "-"};
  // These pointers refer into `args`, which must stay unchanged until the spawn; the same holds
  // for `envp` and `variables`.
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string variable = *e;
    // An inherited variable that `env` also names is dropped, so the child sees one value: with
    // LD_PRELOAD in `env`, an inherited "LD_PRELOAD=x" is left out.
    if (env.count(variable.substr(0, variable.find('='))) == 0)
      variables.push_back(variable);
  }
  for (const auto& [name, value] : env)
    variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  Child child;
  const int failed =
      posix_spawn(&child.pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here, or reading `out` would never reach end of file after the
  // game exits.
  close(in[0]);
  close(out[1]);
  child.in = in[1];
  child.out = out[0];
  if (failed != 0) {
    close(child.in);
    close(child.out);
    return std::nullopt;
  }
  return child;
}

void Feed(const Child& child, const std::string& text, size_t& sent) {
  while (sent < text.size()) {
    const ssize_t n = write(child.in, text.data() + sent, text.size() - sent);
    // A full non-blocking pipe also ends up here; `sent` keeps the position, so a later call
    // resumes there.
    if (n <= 0)
      return;
    sent += static_cast<size_t>(n);
  }
}

// The profile stored in the folder's prefs.json, or the reason it cannot be read; nothing
// stored is an empty reason with no profile.
std::optional<PlayerInfo> StoredProfile(const fs::path& data, const std::string& key,
                                        std::string& problem) {
  std::ifstream in(data / "prefs.json", std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(bytes.str(), nullptr, false);
  // Parsing without exceptions gives a discarded value for bad text, so an empty file is reported
  // here as 0 bytes.
  if (!doc.is_object()) {
    problem = "prefs.json is no JSON object (" + std::to_string(bytes.str().size()) + " bytes)";
    return std::nullopt;
  }
  const auto stored = doc.find("PlayerInfo");
  if (stored == doc.end())
    return std::nullopt;
  if (!stored->is_string()) {
    problem = "PlayerInfo is not a text";
    return std::nullopt;
  }
  const std::optional<std::string> json = DESEncrypt::Decrypt(stored->get<std::string>(), key);
  std::optional<PlayerInfo> info = json ? PlayerInfo::FromJson(*json, &problem) : std::nullopt;
  // A reason given by FromJson stands; this one covers a failed decryption.
  if (!info && problem.empty())
    problem = "the profile cannot be deciphered";
  return info;
}

bool SetAside(const fs::path& data) {
  for (const auto& entry : fs::directory_iterator(data)) {
    // rfind from position 0 matches only a prefix.
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
      return true;
  }
  std::ifstream in(data / "prefs.json", std::ios::binary);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object())
    return false;
  for (const auto& [key, value] : doc.items()) {
    if (key.rfind("PlayerInfo.corrupt", 0) == 0)
      return true;
  }
  return false;
}

int TempFiles(const fs::path& data) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(data))
    count += entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0 ? 1 : 0;
  return count;
}

// A next start and quit on the folder; its exit code.
int Restart(const std::string& game, const fs::path& data) {
  const std::optional<Child> child = Start(game, data);
  if (!child)
    return -1;
  const std::string script = "frames 1\nquit\n";
  size_t sent = 0;
  Feed(*child, script, sent);
  close(child->in);
  char buffer[4096];
  // Draining the output keeps the game from blocking on a full pipe before the wait below.
  while (read(child->out, buffer, sizeof buffer) > 0) {
  }
  close(child->out);
  int status = 0;
  waitpid(child->pid, &status, 0);
  // Death by a signal gives -1, like a failed start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace trials
