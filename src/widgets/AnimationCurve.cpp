/*
 * Evaluates and loads keyframed curves. Evaluate relies on keys sorted by time, which Read
 * enforces before it replaces them; code that fills keys directly has to keep that order itself.
 */
#include "widgets/AnimationCurve.h"

#include <optional>

#include "engine/json/JsonNumber.h"

AnimationCurve AnimationCurve::Line() {
  return AnimationCurve{{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty())
    return time;
  if (time <= keys.front().time)
    return keys.front().value;
  if (time >= keys.back().time)
    return keys.back().value;
  // The last key lies beyond time at this point, so the search ends inside the list. Where two
  // keys share a time, that exact time gives the earlier key's value and later times start from
  // the second, which makes a step.
  size_t next = 1;
  while (keys[next].time < time)
    ++next;
  const Key& a = keys[next - 1];
  const Key& b = keys[next];
  const float span = b.time - a.time;
  if (span <= 0.0f)
    return b.value;
  const float t = (time - a.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Slopes are per unit of time, so span scales them to the 0 to 1 range of t. For Line() at 0.5
  // the terms are 0 + 0.125 + 0.5 - 0.125 = 0.5.
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outSlope +
         (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inSlope;
}

std::string AnimationCurve::Read(const nlohmann::json& doc) {
  if (!doc.is_array())
    return "expects a list of [time, value, inSlope, outSlope] keys";
  std::vector<Key> read;
  for (const nlohmann::json& key : doc) {
    if (!key.is_array() || key.size() != 4)
      return "expects keys of 4 numbers";
    std::optional<float> numbers[4];
    for (size_t i = 0; i < 4; ++i) {
      numbers[i] = engine::JsonNumberAs<float>(key[i]);
      if (!numbers[i])
        return "expects keys of 4 numbers within the range of float";
    }
    read.push_back({*numbers[0], *numbers[1], *numbers[2], *numbers[3]});
    // Equal times pass; a key earlier than the one before it is refused.
    if (read.size() > 1 && read.back().time < read[read.size() - 2].time)
      return "expects key times in ascending order";
  }
  keys = std::move(read);
  return {};
}
