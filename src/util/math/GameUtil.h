#pragma once

#include <vector>

#include <glm/vec3.hpp>

class GameUtil {
 public:
  // A point at 0.8..1 x distance from targerPos, in a random direction about the vertical axis.
  static glm::vec3 GetRandomPos(const glm::vec3& targerPos, float distance);
  // As above, within 90 degrees of the direction from targerPos to currPos: a point on the same
  // side of the target. When the two coincide, any direction serves.
  static glm::vec3 GetRandomPos(const glm::vec3& currPos, const glm::vec3& targerPos,
                                float distance);
  // Sum of the distances between consecutive points; 0 for fewer than two.
  static float GetPathLen(const std::vector<glm::vec3>& path);
};
