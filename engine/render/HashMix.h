#pragma once

#include <cstdint>

namespace engine {

// Folds `value` into `hash`: keys and fingerprints of what the renderer draws.
inline uint64_t HashMix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

}  // namespace engine
