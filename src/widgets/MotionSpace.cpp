/*
 * Multiplies local rotations from the node up to the root, each parent on the left.
 */
#include "widgets/MotionSpace.h"

glm::quat WorldRotation(const engine::Node& node) {
  glm::quat rotation = node.LocalRotation();
  for (const engine::Node* up = node.Parent(); up != nullptr; up = up->Parent())
    rotation = up->LocalRotation() * rotation;
  return rotation;
}
