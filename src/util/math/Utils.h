#pragma once

#include <utility>
#include <vector>

#include "engine/app/Random.h"

class Utils {
 public:
  // Fisher-Yates in place with the game's random source; returns the same list.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list);
  // Whether i is a positive power of two.
  static bool Check2n(int i) { return i > 0 && (i & (i - 1)) == 0; }
  // floor(log2(value)) for value >= 1; 0 for value <= 1.
  static int Log2(int value);
};

template <class T>
std::vector<T>& Utils::Shuffle(std::vector<T>& list) {
  for (int n = static_cast<int>(list.size()); n >= 2; --n) {
    const int k = engine::Random::Range(0, n);
    std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
  }
  return list;
}
