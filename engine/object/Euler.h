#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Euler angles in degrees, applied x, then y, then z about the fixed axes (glm's order).
glm::quat RotationFromEuler(glm::vec3 degrees);
// The angles of `rotation`, each within (-180, 180]. Every rotation has two such readings; this is
// the one nearest to no rotation, so a turn of 120 degrees about one axis reads as exactly that
// (glm::eulerAngles keeps y within [-90, 90] and reads it as 180, 60, 180).
glm::vec3 EulerFromRotation(const glm::quat& rotation);

}  // namespace engine
