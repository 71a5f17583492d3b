// crash-trials: kills the game with SIGKILL at random moments while it saves, and reports what
// each kill left of the profile.
//
//   crash-trials --game PATH [--trials N] [--jobs J] [--seed S] [--max-delay-ms D]
//
// Each trial starts `quorvix --headless --script -` in a data folder of its own and drives it
// with pauses (each one saves) and minutes of game time (the minute save), then kills it after a
// random delay. The folder is then judged as a player's next start finds it:
//   kept       prefs.json reads and holds a profile that reads
//   no save    the kill came before the first save; nothing stored, nothing expected
//   lost       a save had been acknowledged, yet no profile is stored
//   torn       prefs.json or its profile cannot be read
//   set aside  the next start set a file or a profile aside
// and the temporary files left beside the store are counted, after the kill and after the next
// start (which must remove them). Exit code 1 when any trial was lost, torn or set aside, the
// next start failed or left a temporary file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHost.h"
#include "data/DESEncrypt.h"
#include "engine/platform/Paths.h"
#include "engine/settings/Settings.h"
#include "player/PlayerInfo.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string game;
  int trials = 200;
  int jobs = static_cast<int>(std::thread::hardware_concurrency());
  uint32_t seed = 1;
  int maxDelayMs = 400;
};

enum class Outcome { Kept, NoSave, Lost, Torn, SetAside, RestartFailed };

struct Tally {
  std::mutex mutex;
  int counts[6] = {};
  int tempLeft = 0;
  int tempAfterStart = 0;
  int acknowledged = 0;
  std::vector<std::string> examples;
};

// The game's process with its standard input and output as pipes.
struct Child {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
};

std::optional<Child> Start(const std::string& game, const fs::path& data) {
  int in[2], out[2];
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
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  Child child;
  const int failed = posix_spawn(&child.pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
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

// Pauses that save, a dump after each one as its acknowledgement, and now and then a minute of
// game time for the minute save. It ends with a quit, which the kill should come before.
std::string Script(std::mt19937& random) {
  std::string script;
  for (int i = 0; i < 1500; ++i) {
    script += std::uniform_int_distribution<int>(0, 9)(random) == 0 ? "wait 60\n" : "frames 1\n";
    script += "pause\nresume\ndump -\n";
  }
  return script + "quit\n";
}

// Writes what fits of `text` from `sent` on; stdin is non-blocking.
void Feed(const Child& child, const std::string& text, size_t& sent) {
  while (sent < text.size()) {
    const ssize_t n = write(child.in, text.data() + sent, text.size() - sent);
    if (n <= 0)
      return;
    sent += static_cast<size_t>(n);
  }
}

// Runs the game until `delay`, feeding it and counting its acknowledgements, then kills it.
int RunAndKill(const Child& child, const std::string& script, std::chrono::microseconds delay) {
  fcntl(child.in, F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + delay;
  size_t sent = 0;
  int lines = 0;
  char buffer[1 << 16];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.in, POLLOUT, 0}};
    const nfds_t count = sent < script.size() ? 2 : 1;
    if (poll(fds, count, static_cast<int>(left.count())) < 0)
      break;
    if (count == 2 && (fds[1].revents & POLLOUT) != 0)
      Feed(child, script, sent);
    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(child.out, buffer, sizeof buffer);
      if (n <= 0)
        break;
      for (ssize_t i = 0; i < n; ++i)
        lines += buffer[i] == '\n' ? 1 : 0;
    }
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.in);
  close(child.out);
  return lines;
}

// The profile stored in the folder's prefs.json, or the reason it cannot be read; nothing
// stored is an empty reason with no profile.
std::optional<PlayerInfo> StoredProfile(const fs::path& data, std::string& problem) {
  std::ifstream in(data / "prefs.json", std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(bytes.str(), nullptr, false);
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
  const std::optional<std::string> json = DESEncrypt::Decrypt(stored->get<std::string>());
  std::optional<PlayerInfo> info = json ? PlayerInfo::FromJson(*json, &problem) : std::nullopt;
  if (!info && problem.empty())
    problem = "the profile cannot be deciphered";
  return info;
}

bool SetAside(const fs::path& data) {
  for (const auto& entry : fs::directory_iterator(data)) {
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
  while (read(child->out, buffer, sizeof buffer) > 0) {
  }
  close(child->out);
  int status = 0;
  waitpid(child->pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Trial(const Options& options, int index, const fs::path& root, Tally& tally) {
  std::mt19937 random(options.seed * 7919u + static_cast<uint32_t>(index));
  const fs::path data = root / ("trial-" + std::to_string(index));
  fs::create_directories(data);
  const std::string script = Script(random);
  const auto delay = std::chrono::microseconds(
      std::uniform_int_distribution<int>(0, options.maxDelayMs * 1000)(random));

  int acknowledged = 0;
  if (const std::optional<Child> child = Start(options.game, data))
    acknowledged = RunAndKill(*child, script, delay);

  std::string problem;
  const std::optional<PlayerInfo> before = StoredProfile(data, problem);
  const int temp = TempFiles(data);
  Outcome outcome = Outcome::Kept;
  std::string note;
  if (!problem.empty()) {
    outcome = Outcome::Torn;
    note = problem;
  } else if (!before) {
    outcome = acknowledged > 0 ? Outcome::Lost : Outcome::NoSave;
    note = std::to_string(acknowledged) + " saves acknowledged";
  }
  const int code = Restart(options.game, data);
  if (code != 0) {
    outcome = Outcome::RestartFailed;
    note = "the next start exited with " + std::to_string(code);
  } else if (SetAside(data)) {
    outcome = Outcome::SetAside;
  }
  const int tempAfter = TempFiles(data);

  std::lock_guard<std::mutex> lock(tally.mutex);
  ++tally.counts[static_cast<int>(outcome)];
  tally.tempLeft += temp > 0 ? 1 : 0;
  tally.tempAfterStart += tempAfter > 0 ? 1 : 0;
  tally.acknowledged += acknowledged;
  const bool bad = (outcome != Outcome::Kept && outcome != Outcome::NoSave) || tempAfter > 0;
  if (bad && tally.examples.size() < 10)
    tally.examples.push_back("trial " + std::to_string(index) + ": " + note + " (" + data.string() +
                             ")");
  if (!bad)
    fs::remove_all(data);
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--game")
      options.game = value;
    else if (name == "--trials")
      options.trials = std::stoi(value);
    else if (name == "--jobs")
      options.jobs = std::stoi(value);
    else if (name == "--seed")
      options.seed = static_cast<uint32_t>(std::stoul(value));
    else if (name == "--max-delay-ms")
      options.maxDelayMs = std::stoi(value);
    else
      return std::nullopt;
  }
  if (options.game.empty() || argc % 2 == 0 || options.trials < 1 || options.jobs < 1 ||
      options.maxDelayMs < 1) {
    return std::nullopt;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options;
  try {
    options = Parse(argc, argv);
  } catch (const std::exception&) {
    options.reset();
  }
  if (!options) {
    std::fputs(
        "usage: crash-trials --game PATH [--trials N] [--jobs J] [--seed S] "
        "[--max-delay-ms D]\n",
        stderr);
    return 2;
  }
  // The profile key is the game's setting: read it from the game's own assets.
  engine::Settings::SetEnvironmentPrefix(GameName().EnvironmentPrefix());
  for (const fs::path& dir :
       engine::Paths::AssetsFoldersBeside(fs::absolute(options->game), GameName().id)) {
    if (engine::Paths::IsAssetsFolder(dir)) {
      engine::Paths::SetAssetsDir(dir);
      break;
    }
  }
  // Killed children's pipes must not kill the driver.
  signal(SIGPIPE, SIG_IGN);
  std::string pattern = (fs::temp_directory_path() / "quorvix-crash-trials-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("crash-trials");
    return 2;
  }
  const fs::path root = pattern;

  Tally tally;
  std::atomic<int> next{0};
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int j = 0; j < options->jobs; ++j) {
    workers.emplace_back([&] {
      for (int index = next++; index < options->trials; index = next++)
        Trial(*options, index, root, tally);
    });
  }
  for (std::thread& worker : workers)
    worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const int* c = tally.counts;
  std::printf(
      "%d trials in %.1f s (%d at once): kept %d, no save yet %d, lost %d, torn %d, set aside "
      "%d, next start failed %d; %d saves acknowledged before the kills; a temporary file left "
      "by %d kills, still there after the next start in %d\n",
      options->trials, seconds, options->jobs, c[0], c[1], c[2], c[3], c[4], c[5],
      tally.acknowledged, tally.tempLeft, tally.tempAfterStart);
  for (const std::string& example : tally.examples)
    std::printf("  %s\n", example.c_str());
  const bool failed = c[2] + c[3] + c[4] + c[5] + tally.tempAfterStart > 0;
  if (!failed)
    fs::remove_all(root);
  return failed ? 1 : 0;
}
