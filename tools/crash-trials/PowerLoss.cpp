#include "PowerLoss.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "GameRuns.h"
#include "PowerCutModel.h"

namespace trials {
namespace {

namespace fs = std::filesystem;

enum class Verdict { Kept, NoSave, Lost, Torn, SetAside, RestartFailed };

// One recorded run of the game: the folder before it, what it did, and where its data folder is.
struct Recording {
  fs::path root;
  std::string data;  // relative to root
  std::optional<PowerCutModel> before;
  std::vector<FileOp> ops;
};

struct Tally {
  std::mutex mutex;
  int counts[6] = {};
  std::vector<std::string> examples;
};

std::string Joined(const fs::path& data, const char* file) {
  return (fs::path(data) / file).string();
}

// Reads the game's output up to the end of one line; false when it ended.
bool ReadLine(int fd) {
  char c = 0;
  for (;;) {
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0)
      return false;
    if (c == '\n')
      return true;
  }
}

// Runs the game on a folder of its own under the trace library, a few saves one after another,
// each acknowledged in the trace once its answer is back; nothing, with `error`, when it failed.
std::optional<Recording> Record(const PowerLossOptions& options, int index, const fs::path& base,
                                std::string& error) {
  std::mt19937 random(options.seed * 104729u + static_cast<uint32_t>(index));
  Recording recording;
  recording.root = base / ("rec-" + std::to_string(index));
  fs::create_directory(recording.root);
  // Three starts: a data folder still to make (with a parent), an empty one, one with a profile.
  const int variant = index % 3;
  recording.data = variant == 0 ? "new/data" : "data";
  const fs::path data = recording.root / recording.data;
  if (variant > 0) {
    mkdir(data.c_str(), 0700);
    if (variant == 2 && Restart(options.game, data) != 0) {
      error = "the run that makes the first profile failed";
      return std::nullopt;
    }
  }
  recording.before.emplace(recording.root);
  const fs::path log = base / ("rec-" + std::to_string(index) + ".trace");
  std::optional<Child> child = Start(options.game, data,
                                     {{"LD_PRELOAD", options.traceLibrary.string()},
                                      {"CRASH_TRIALS_ROOT", recording.root.string()},
                                      {"CRASH_TRIALS_LOG", log.string()}});
  if (!child) {
    error = "the game could not be started";
    return std::nullopt;
  }
  const int saves = std::uniform_int_distribution<int>(3, 12)(random);
  for (int i = 0; i < saves; ++i) {
    const std::string step =
        std::string(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? "wait 60\n"
                                                                          : "frames 1\n") +
        "pause\nresume\ndump -\n";
    size_t sent = 0;
    Feed(*child, step, sent);
    if (!ReadLine(child->out))
      break;
    // The game waits for its next line now: everything it saved is in the trace before this.
    std::ofstream(log, std::ios::app) << "ack\n";
  }
  size_t sent = 0;
  Feed(*child, "quit\n", sent);
  close(child->in);
  while (ReadLine(child->out)) {
  }
  close(child->out);
  int status = 0;
  waitpid(child->pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the recorded run exited with " + std::to_string(WEXITSTATUS(status));
    return std::nullopt;
  }
  if (!ParseTrace(ReadWhole(log), recording.root, recording.ops, error))
    return std::nullopt;
  // The trace must account for every file the run left.
  PowerCutModel replayed = *recording.before;
  for (const FileOp& op : recording.ops)
    replayed.Apply(op);
  if (replayed.Files() != PowerCutModel(recording.root).Files()) {
    error = "the trace of " + recording.root.string() + " misses an operation";
    return std::nullopt;
  }
  return recording;
}

// The power cut after `cut` operations of `recording`: the folder it leaves, the profile on it,
// and a next start.
Verdict Judge(const PowerLossOptions& options, const Recording& recording, size_t cut,
              const fs::path& folder, std::string& note) {
  const std::string store = Joined(recording.data, "prefs.json");
  PowerCutModel model = *recording.before;
  std::string before;
  const bool hadProfile = model.Current(store, before);
  // The versions of the store the run renamed into place, and how many of them it had answered
  // for (a later one may stand in for an earlier: it was saved after it).
  std::vector<std::string> versions;
  size_t acknowledged = 0;
  for (size_t i = 0; i < cut; ++i) {
    const FileOp& op = recording.ops[i];
    model.Apply(op);
    std::string bytes;
    if (op.kind == FileOp::Kind::Rename && op.to == store && model.Current(store, bytes))
      versions.push_back(bytes);
    if (op.kind == FileOp::Kind::Ack)
      acknowledged = versions.size();
  }
  fs::create_directory(folder);
  model.BuildAfterPowerCut(folder);
  const fs::path data = folder / recording.data;

  std::set<std::string> expected(
      versions.begin() + static_cast<long>(acknowledged > 0 ? acknowledged - 1 : 0),
      versions.end());
  if (acknowledged == 0 && hadProfile)
    expected.insert(before);
  const bool nothingOwed = acknowledged == 0 && !hadProfile;
  const bool stored = fs::is_regular_file(data / "prefs.json");
  const std::string left = stored ? ReadWhole(data / "prefs.json") : "";
  std::string problem;
  const bool reads = StoredProfile(data, options.profileKey, problem).has_value();
  Verdict verdict = Verdict::Kept;
  if (!problem.empty()) {
    verdict = Verdict::Torn;
    note = problem;
  } else if (!reads) {
    verdict = nothingOwed ? Verdict::NoSave : Verdict::Lost;
    note = std::to_string(acknowledged) + " saves acknowledged, no profile left";
  } else if (expected.count(left) == 0) {
    verdict = Verdict::Lost;
    note = std::to_string(acknowledged) + " saves acknowledged, an older profile left";
  }
  if (const int code = Restart(options.game, data); code != 0) {
    note = "the next start exited with " + std::to_string(code);
    return Verdict::RestartFailed;
  }
  if (SetAside(data))
    return Verdict::SetAside;
  return verdict;
}

}  // namespace

int RunPowerLoss(const PowerLossOptions& options) {
  std::string pattern = (fs::temp_directory_path() / "crash-trials-power-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("crash-trials");
    return 2;
  }
  const fs::path base = pattern;
  const auto started = std::chrono::steady_clock::now();

  // Recordings until they hold enough moments to cut the power at.
  std::vector<Recording> recordings;
  std::vector<std::pair<size_t, size_t>> points;
  for (int index = 0; static_cast<int>(points.size()) < options.points; ++index) {
    std::string error;
    std::optional<Recording> recording = Record(options, index, base, error);
    if (!recording) {
      std::fprintf(stderr, "crash-trials: recording %d: %s (kept in %s)\n", index, error.c_str(),
                   base.c_str());
      return 1;
    }
    for (size_t cut = 0;
         cut <= recording->ops.size() && static_cast<int>(points.size()) < options.points; ++cut) {
      points.emplace_back(recordings.size(), cut);
    }
    recordings.push_back(std::move(*recording));
  }

  Tally tally;
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < options.jobs; ++j) {
    workers.emplace_back([&] {
      for (size_t i = next++; i < points.size(); i = next++) {
        const auto [which, cut] = points[i];
        const fs::path folder = base / ("cut-" + std::to_string(i));
        std::string note;
        const Verdict verdict = Judge(options, recordings[which], cut, folder, note);
        const bool bad = verdict != Verdict::Kept && verdict != Verdict::NoSave;
        std::lock_guard<std::mutex> lock(tally.mutex);
        ++tally.counts[static_cast<int>(verdict)];
        if (bad && tally.examples.size() < 10) {
          tally.examples.push_back("cut " + std::to_string(cut) + " of " +
                                   recordings[which].root.string() + ": " + note + " (" +
                                   folder.string() + ")");
        }
        if (!bad)
          fs::remove_all(folder);
      }
    });
  }
  for (std::thread& worker : workers)
    worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const int* c = tally.counts;
  std::printf(
      "%zu power cuts over %zu recorded runs in %.1f s (%d at once): kept %d, no save yet %d, "
      "lost %d, torn %d, set aside %d, next start failed %d\n",
      points.size(), recordings.size(), seconds, options.jobs, c[0], c[1], c[2], c[3], c[4], c[5]);
  for (const std::string& example : tally.examples)
    std::printf("  %s\n", example.c_str());
  const bool failed = c[2] + c[3] + c[4] + c[5] > 0;
  if (!failed)
    fs::remove_all(base);
  return failed ? 1 : 0;
}

}  // namespace trials
