#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The sound of a run mixed by game time into a WAV file (32-bit float stereo at Mixer::kRate)
// instead of a device: each step of the clock mixes as much sound as it covers, so the file holds
// what a player would hear over the run's game time, the same on every run. While it lives,
// AudioDevice plays into it and opens no device.
class OfflineMix {
 public:
  // Nothing, with the reason in `error`, when the file cannot be made.
  static std::unique_ptr<OfflineMix> Open(const std::filesystem::path& file, std::string& error);
  ~OfflineMix();
  OfflineMix(const OfflineMix&) = delete;
  OfflineMix& operator=(const OfflineMix&) = delete;

  // Mixes the next `seconds` of game time: what sounds play from now is heard from there on.
  void Advance(double seconds);
  // Completes the file; false, with `error` set, when it could not be written whole.
  bool Finish(std::string& error);

 private:
  OfflineMix(std::FILE* out, std::filesystem::path file);

  std::FILE* out_;
  std::filesystem::path file_;
  double seconds_ = 0;  // game time mixed so far
  uint64_t frames_ = 0;
  std::string failure_;  // why the file cannot be whole, once it cannot
};

}  // namespace engine
