#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "widgets/MotionSpace.h"

// Moves its node at Speed units a second along Direction (world axes or its own).
class AutoMoveObject : public engine::Component {
 public:
  float Speed = 0;
  Space space_type = Space::World;
  glm::vec3 Direction{0.0f};

  void Update() override;
};
