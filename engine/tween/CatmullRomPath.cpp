/*
 * Turns waypoints into curve samples plus a running table of lengths, then answers position
 * queries by distance travelled. The constructor fills both vectors in step, one length per
 * sample. PointAt relies on that pairing: it searches the lengths and blends the two samples at
 * the matching indexes.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/spline.hpp>

namespace engine {

CatmullRomPath::CatmullRomPath(const std::vector<glm::vec3>& waypoints, int subdivisions) {
  if (waypoints.empty())
    return;
  const int steps = std::clamp(subdivisions, 1, kMaxSubdivisions);
  const size_t last = waypoints.size() - 1;
  // Each segment adds its start and steps - 1 inner points, and the final waypoint closes the
  // list: 3 waypoints at 4 steps give 2 * 4 + 1 = 9 samples.
  samples_.reserve(last * static_cast<size_t>(steps) + 1);
  // The end waypoints stand in for the missing control points beyond them.
  for (size_t i = 0; i < last; ++i) {
    const glm::vec3& before = waypoints[i == 0 ? 0 : i - 1];
    const glm::vec3& after = waypoints[std::min(i + 2, last)];
    samples_.push_back(waypoints[i]);
    for (int s = 1; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      samples_.push_back(glm::catmullRom(before, waypoints[i], waypoints[i + 1], after, t));
    }
  }
  samples_.push_back(waypoints[last]);

  lengths_.reserve(samples_.size());
  lengths_.push_back(0.0f);
  for (size_t i = 1; i < samples_.size(); ++i)
    lengths_.push_back(lengths_.back() + glm::distance(samples_[i - 1], samples_[i]));
}

glm::vec3 CatmullRomPath::PointAt(float fraction) const {
  if (samples_.empty())
    return glm::vec3(0.0f);
  const float total = Length();
  if (total <= 0.0f)
    return samples_.front();
  const float distance = std::clamp(fraction, 0.0f, 1.0f) * total;
  // The first sample beyond `distance`; the point lies between it and the one before.
  const auto beyond = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  if (beyond == lengths_.end())
    return samples_.back();
  // lengths_[0] is 0 and distance is not negative, so next is at least 1 and next - 1 stays in
  // range.
  const size_t next = static_cast<size_t>(beyond - lengths_.begin());
  const float from = lengths_[next - 1];
  const float span = lengths_[next] - from;
  const float t = span > 0.0f ? (distance - from) / span : 0.0f;
  return glm::mix(samples_[next - 1], samples_[next], t);
}

}  // namespace engine
