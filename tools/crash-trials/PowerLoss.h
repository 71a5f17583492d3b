#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace trials {

struct PowerLossOptions {
  std::string game;
  std::filesystem::path traceLibrary;
  int points = 200;
  int jobs = 1;
  uint32_t seed = 1;
  std::string profileKey;  // read before the workers start: they reach no context
};

// Records saving runs of the game, builds the folder a power cut would leave at each of
// `points` moments, starts the game on it and judges the profile; prints the figures. The exit
// code: 1 when a profile was lost or torn, a next start failed or a trace missed an operation.
int RunPowerLoss(const PowerLossOptions& options);

}  // namespace trials
