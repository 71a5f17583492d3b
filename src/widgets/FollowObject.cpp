/*
 * Eases the node towards its target's position less the offset measured in Start, asking for
 * further frames until it arrives.
 */
#include "widgets/FollowObject.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/object/Euler.h"
#include "widgets/FrameRequest.h"
#include "widgets/MotionSpace.h"

void FollowObject::Start() {
  if (_target)
    offset = _target->WorldPosition() - GetNode().WorldPosition();
}

void FollowObject::LateUpdate() {
  engine::Node& node = GetNode();
  if (!_target) {
    if (!missingReported_)
      engine::Log::Error("FollowObject on " + node.Name() + ": no target to follow");
    // Set once and not cleared, so the error is logged a single time.
    missingReported_ = true;
    return;
  }
  if (is_follow_rotation) {
    const float yaw = glm::radians(engine::EulerFromRotation(WorldRotation(*_target)).y);
    const glm::quat parent =
        node.Parent() != nullptr ? WorldRotation(*node.Parent()) : glm::quat(1, 0, 0, 0);
    // The yaw is a world angle, so the parent's rotation is taken off to get a local one.
    node.SetLocalRotation(glm::inverse(parent) * glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  }
  // Speed 5 at 0.1 s closes half the gap; at 0.3 s the 1.5 is cut to 1, so the node cannot
  // overshoot.
  const float fraction = std::clamp(_followspeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
  const glm::vec3 goal = _target->WorldPosition() - offset;
  node.SetWorldPosition(glm::mix(node.WorldPosition(), goal, fraction));
  if (node.WorldPosition() != goal)
    RequestNextFrame();
}
