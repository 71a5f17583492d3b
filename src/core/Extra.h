#pragma once

#include <memory>

#include <glm/glm.hpp>

class UpdateAction;
namespace engine {
class Node;
}

// Moves a node towards a point through the keyed update actions of BehaviourManager.
class Extra {
 public:
  // Each frame: turns the node's forward axis towards `pos` (with isRotate), moves it at most
  // frame time x Movespeed nearer, and keeps going while it is at least `distance` away. Replaces
  // the node's earlier MoveTo; ends silently when the node is gone.
  static std::shared_ptr<UpdateAction> MoveTo(engine::Node& transform, glm::vec3 pos,
                                              float Movespeed, float distance = 0.1f,
                                              bool isRotate = false, float rotateSpeed = 1.0f);
  static void StopMoveTo(engine::Node& transform);
};
