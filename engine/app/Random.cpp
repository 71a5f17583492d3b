/*
 * Draws numbers from the one generator in the running context, so each draw moves the stream for
 * those after it and the order of calls decides what a seed gives.
 */
#include "engine/app/Random.h"

#include "engine/app/Context.h"

namespace engine {

std::mt19937& Random::Engine() {
  return Context::Running().random;
}

void Random::Seed(uint32_t seed) {
  Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without using up a number.
  if (maxExclusive <= minInclusive)
    return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive)
    return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
  // 24 random bits map exactly onto the floats of [0, 1].
  return static_cast<float>(Engine()() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace engine
