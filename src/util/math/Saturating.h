#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, stopping at `least` and at the limit of int instead of wrapping: profile numbers come
// from outside and may already sit at a limit.
constexpr int SaturatingAdd(int a, int b, int least = std::numeric_limits<int>::min()) {
  return static_cast<int>(
      std::clamp<int64_t>(int64_t{a} + b, least, std::numeric_limits<int>::max()));
}
