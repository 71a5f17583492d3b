#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/object/Node.h"

// Trails another node: keeps the offset it had from it at start, closing the fraction
// _followspeed x frame time of the gap each frame (after the regular updates), and with
// is_follow_rotation takes its yaw.
class FollowObject : public engine::Component {
 public:
  bool is_follow_rotation = false;
  float _followspeed = 1;
  engine::Handle<engine::Node> _target;
  glm::vec3 offset{0.0f};

  void Start() override;
  void LateUpdate() override;

 private:
  bool missingReported_ = false;
};
