/*
 * Turns a node by a small rotation each frame, requesting further frames while there is a turn to
 * make.
 */
#include "widgets/AutoRotateObject.h"

#include "engine/loop/Time.h"
#include "widgets/FrameRequest.h"

void AutoRotateObject::Update() {
  engine::Node& node = GetNode();
  if (Speed != 0.0f && dir != glm::vec3(0.0f))
    RequestNextFrame();
  const glm::quat turn(glm::radians(dir * engine::Time::DeltaTime() * Speed));
  if (space_type == Space::Self) {
    // Multiplying on the right applies the turn about the node's own axes.
    node.SetLocalRotation(node.LocalRotation() * turn);
    return;
  }
  const glm::quat parent =
      node.Parent() != nullptr ? WorldRotation(*node.Parent()) : glm::quat(1, 0, 0, 0);
  // Cancels the parent's rotation around the turn: the world rotation, parent * local, becomes
  // turn * parent * local.
  node.SetLocalRotation(glm::inverse(parent) * turn * parent * node.LocalRotation());
}
