/*
 * Moves a node a little each frame in proportion to the frame time, and asks for another frame
 * while Speed is not zero.
 */
#include "widgets/AutoMoveObject.h"

#include "engine/loop/Time.h"
#include "widgets/FrameRequest.h"

void AutoMoveObject::Update() {
  // A zero vector has no direction, and normalizing it would put NaN into the node's position.
  if (glm::dot(Direction, Direction) <= 0.0f)
    return;
  engine::Node& node = GetNode();
  glm::vec3 step = glm::normalize(Direction) * Speed * engine::Time::DeltaTime();
  if (space_type == Space::Self)
    step = WorldRotation(node) * step;
  node.SetWorldPosition(node.WorldPosition() + step);
  if (Speed != 0.0f)
    RequestNextFrame();
}
