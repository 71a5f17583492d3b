#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A keyframed curve evaluated at a time: cubic Hermite between keys by their slopes, held at
// the first and last key's values outside them.
struct AnimationCurve {
  struct Key {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
  };
  std::vector<Key> keys;

  // (0, 0) to (1, 1) with slope 1 at both keys: the straight line.
  static AnimationCurve Line();
  // The curve's value at `time`; a curve without keys gives `time` back.
  float Evaluate(float time) const;
  // Reads [[time, value, inSlope, outSlope], ...] with times ascending; an error text, empty on
  // success (the curve is then replaced).
  std::string Read(const nlohmann::json& doc);
};
