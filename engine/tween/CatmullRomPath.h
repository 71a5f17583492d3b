#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A Catmull-Rom curve through waypoints, sampled `subdivisions` times per segment between two
// waypoints and walked at constant speed along those samples. PointAt(0) is the first waypoint,
// PointAt(1) the last, and every waypoint lies on the way.
class CatmullRomPath {
 public:
  // More subdivisions than this per segment add nothing visible and only cost memory.
  static constexpr int kMaxSubdivisions = 1000;

  CatmullRomPath() = default;
  // `subdivisions` is clamped to [1, kMaxSubdivisions].
  CatmullRomPath(const std::vector<glm::vec3>& waypoints, int subdivisions);

  // The point at `fraction` of the length (clamped to [0, 1]); the origin for no waypoints.
  glm::vec3 PointAt(float fraction) const;
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

 private:
  std::vector<glm::vec3> samples_;
  std::vector<float> lengths_;  // distance along the samples up to each sample
};

}  // namespace engine
