/*
 * Moves a node through a per-frame lambda registered with BehaviourManager under the node's
 * instance id and the MoveTo type; stopping uses the same key. The lambda returns true to go on
 * and false to finish.
 */
#include "core/Extra.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/BehaviourManager.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"

namespace {

std::string Key(const engine::Node& node) {
  return std::to_string(node.InstanceId());
}

}  // namespace

std::shared_ptr<UpdateAction> Extra::MoveTo(engine::Node& transform, glm::vec3 pos, float Movespeed,
                                            float distance, bool isRotate, float rotateSpeed) {
  // Captures a handle instead of the reference, since the node may be destroyed before a later
  // frame.
  auto action = std::make_shared<UpdateAction>([node = engine::Handle<engine::Node>(&transform),
                                                pos, Movespeed, distance, isRotate, rotateSpeed]() {
    engine::Node* target = node.Get();
    if (target == nullptr)
      return false;
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 from = target->WorldPosition();
    const glm::vec3 toward = pos - from;
    const float left = glm::length(toward);
    // A zero distance has no direction, and dividing by it would give an invalid rotation.
    if (isRotate && left > 0.0f) {
      const glm::quat look = glm::quatLookAtLH(toward / left, glm::vec3(0.0f, 1.0f, 0.0f));
      target->SetLocalRotation(glm::slerp(target->LocalRotation(), look, dt * rotateSpeed));
    }
    const float step = dt * Movespeed;
    // Lands exactly on pos once the rest fits into one step, such as 0.08 left with a step of 0.1,
    // so the node does not overshoot.
    target->SetWorldPosition(left <= step ? pos : from + toward / left * step);
    // With a distance of 0 this holds even at pos, so arrival alone does not end the action.
    return glm::distance(target->WorldPosition(), pos) >= distance;
  });
  BehaviourManager::Instance().AddUpdateAction(Key(transform), UpdateType::MoveTo, action);
  return action;
}

void Extra::StopMoveTo(engine::Node& transform) {
  BehaviourManager::Instance().RemoveUpdateAction(Key(transform), UpdateType::MoveTo);
}
