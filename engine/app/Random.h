#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of randomness: the current context's stream. Seeded from the host's
// --seed (or the clock), so a seeded run replays exactly.
class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float Value();

 private:
  static std::mt19937& Engine();
};

}  // namespace engine
