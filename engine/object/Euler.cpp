/*
 * Converts between quaternions and Euler angles in degrees, choosing the smaller of two equal
 * readings on the way back.
 */
#include "engine/object/Euler.h"

#include <cmath>

namespace engine {
namespace {

float Wrap(float degrees) {
  // fmod keeps the sign, so one step is enough: 270 gives -90, and -180 gives 180.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped <= -180.0f)
    wrapped += 360.0f;
  else if (wrapped > 180.0f)
    wrapped -= 360.0f;
  return wrapped;
}

glm::vec3 Wrap(glm::vec3 degrees) {
  return {Wrap(degrees.x), Wrap(degrees.y), Wrap(degrees.z)};
}

float Turn(glm::vec3 degrees) {
  return std::abs(degrees.x) + std::abs(degrees.y) + std::abs(degrees.z);
}

}  // namespace

glm::quat RotationFromEuler(glm::vec3 degrees) {
  return glm::quat(glm::radians(degrees));
}

glm::vec3 EulerFromRotation(const glm::quat& rotation) {
  const glm::vec3 first = Wrap(glm::degrees(glm::eulerAngles(rotation)));
  // (x + 180, 180 - y, z + 180) is the same rotation.
  const glm::vec3 second = Wrap({first.x + 180.0f, 180.0f - first.y, first.z + 180.0f});
  // For 120 degrees about y, first is (180, 60, 180), sum 420; second wraps to (0, 120, 0), sum
  // 120, and wins.
  return Turn(second) < Turn(first) ? second : first;
}

}  // namespace engine
