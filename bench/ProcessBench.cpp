// Whole-process measure: runs a command several times and prints the median wall time, the
// wall time per frame and the peak resident memory.
//   bench_process REPS FRAMES -- COMMAND ARGS...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
  double seconds = 0;
  long peakKiB = 0;
};

// Forks, runs the command and waits for it. True only for a normal exit with status 0; a signal or
// another status counts as failure.
bool RunOnce(char** argv, Sample& sample) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0)
    return false;
  if (pid == 0) {
    // execv searches no PATH, so COMMAND must be a path. It returns only on failure, and _exit
    // then ends the child without flushing stdio buffers copied from the parent.
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so an earlier, larger run cannot raise the peak.
  if (wait4(pid, &status, 0, &usage) != pid)
    return false;
  sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sample.peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sorts its own copy; values must not be empty. An even count gives the upper middle: index 2 of
// 4.
template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::string(argv[3]) != "--") {
    std::fprintf(stderr, "usage: bench_process REPS FRAMES -- COMMAND ARGS...\n");
    return 2;
  }
  const int reps = std::max(1, std::atoi(argv[1]));
  // atoi gives 0 for text that is no number; the floor of 1 keeps the later division valid.
  const int frames = std::max(1, std::atoi(argv[2]));
  std::vector<double> seconds;
  std::vector<long> peaks;
  for (int i = 0; i < reps; ++i) {
    Sample sample;
    if (!RunOnce(argv + 4, sample)) {
      std::fprintf(stderr, "bench_process: %s failed\n", argv[4]);
      return 1;
    }
    seconds.push_back(sample.seconds);
    peaks.push_back(sample.peakKiB);
  }
  const double median = Median(seconds);
  std::printf("runs %d, frames %d: median wall %.1f ms, %.3f ms/frame, peak RSS %.1f MiB\n", reps,
              frames, median * 1e3, median * 1e3 / frames,
              static_cast<double>(Median(peaks)) / 1024.0);
  return 0;
}
