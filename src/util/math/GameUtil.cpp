/*
 * Picks random points around a target and measures paths. Both GetRandomPos overloads pass a
 * direction and an angle range to Offset, which turns and scales it, and add the result to the
 * target.
 */
#include "util/math/GameUtil.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/Random.h"

namespace {

constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// `direction` must have unit length for the result to be 0.8 to 1 times `distance` long. Turning
// about the y axis leaves its height component as it was.
glm::vec3 Offset(const glm::vec3& direction, float minDegrees, float maxDegrees, float distance) {
  const float angle = glm::radians(engine::Random::Range(minDegrees, maxDegrees));
  const float scale = engine::Random::Range(0.8f, 1.0f);
  return glm::angleAxis(angle, kUp) * direction * distance * scale;
}

}  // namespace

glm::vec3 GameUtil::GetRandomPos(const glm::vec3& targerPos, float distance) {
  return targerPos + Offset(kForward, 0.0f, 360.0f, distance);
}

glm::vec3 GameUtil::GetRandomPos(const glm::vec3& currPos, const glm::vec3& targerPos,
                                 float distance) {
  const glm::vec3 away = currPos - targerPos;
  const float length = glm::length(away);
  // A zero vector has no direction; normalising it would give NaN.
  const glm::vec3 direction = length > 0.0f ? away / length : kForward;
  return targerPos + Offset(direction, -90.0f, 90.0f, distance);
}

float GameUtil::GetPathLen(const std::vector<glm::vec3>& path) {
  float length = 0.0f;
  // Starting at 1 skips the loop for an empty or single-point path.
  for (size_t i = 1; i < path.size(); ++i)
    length += glm::distance(path[i - 1], path[i]);
  return length;
}
