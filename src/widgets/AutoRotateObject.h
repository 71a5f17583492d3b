#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "widgets/MotionSpace.h"

// Turns its node by the Euler angles dir (degrees) times Speed every second, about world axes
// or its own.
class AutoRotateObject : public engine::Component {
 public:
  float Speed = 0;
  glm::vec3 dir{0.0f};
  Space space_type = Space::Self;

  void Update() override;
};
