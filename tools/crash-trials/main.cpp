// crash-trials: kills the game with SIGKILL at random moments while it saves, and reports what
// each kill left of the profile.
//
//   crash-trials --game PATH [--power-loss] [--trials N] [--jobs J] [--seed S] [--max-delay-ms D]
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
//
// With --power-loss the trials are power cuts instead of kills: runs of the game are recorded
// under a trace library (FileTrace.cpp, beside this tool), and for each of N moments of them the
// folder is built as a power cut then would leave it (PowerLoss.h), the game started on it and
// the profile judged the same way: kept old or new, never lost or torn.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "GameRuns.h"
#include "PowerLoss.h"
#include "data/DESEncrypt.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/settings/Settings.h"
#include "player/PlayerInfo.h"

namespace {

namespace fs = std::filesystem;
using trials::Child;
using trials::Feed;

struct Options {
  std::string game;
  int trials = 200;
  int jobs = static_cast<int>(std::thread::hardware_concurrency());
  uint32_t seed = 1;
  int maxDelayMs = 400;
  bool powerLoss = false;
  std::string profileKey;  // read before the workers start: they reach no context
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

void Trial(const Options& options, int index, const fs::path& root, Tally& tally) {
  std::mt19937 random(options.seed * 7919u + static_cast<uint32_t>(index));
  const fs::path data = root / ("trial-" + std::to_string(index));
  mkdir(data.c_str(), 0700);
  const std::string script = Script(random);
  const auto delay = std::chrono::microseconds(
      std::uniform_int_distribution<int>(0, options.maxDelayMs * 1000)(random));

  int acknowledged = 0;
  if (const std::optional<Child> child = trials::Start(options.game, data))
    acknowledged = RunAndKill(*child, script, delay);

  std::string problem;
  const std::optional<PlayerInfo> before = trials::StoredProfile(data, options.profileKey, problem);
  const int temp = trials::TempFiles(data);
  Outcome outcome = Outcome::Kept;
  std::string note;
  if (!problem.empty()) {
    outcome = Outcome::Torn;
    note = problem;
  } else if (!before) {
    outcome = acknowledged > 0 ? Outcome::Lost : Outcome::NoSave;
    note = std::to_string(acknowledged) + " saves acknowledged";
  }
  const int code = trials::Restart(options.game, data);
  if (code != 0) {
    outcome = Outcome::RestartFailed;
    note = "the next start exited with " + std::to_string(code);
  } else if (trials::SetAside(data)) {
    outcome = Outcome::SetAside;
  }
  const int tempAfter = trials::TempFiles(data);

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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto flag = std::find(args.begin(), args.end(), "--power-loss"); flag != args.end()) {
    options.powerLoss = true;
    args.erase(flag);
  }
  if (args.size() % 2 != 0)
    return std::nullopt;
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& name = args[i];
    const std::string& value = args[i + 1];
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
  if (options.game.empty() || options.trials < 1 || options.jobs < 1 || options.maxDelayMs < 1) {
    return std::nullopt;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  std::optional<Options> options;
  try {
    options = Parse(argc, argv);
  } catch (const std::exception&) {
    options.reset();
  }
  if (!options) {
    std::fputs(
        "usage: crash-trials --game PATH [--power-loss] [--trials N] [--jobs J] [--seed S] "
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
  // The settings are made on first use, in this thread's context: the workers get the key.
  options->profileKey = DESEncrypt::key();
  // Killed children's pipes must not kill the driver.
  signal(SIGPIPE, SIG_IGN);
  if (options->powerLoss) {
    return trials::RunPowerLoss(
        {options->game, engine::Paths::Executable().parent_path() / "libcrash-trials-trace.so",
         options->trials, options->jobs, options->seed, options->profileKey});
  }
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
