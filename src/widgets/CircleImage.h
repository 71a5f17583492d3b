#pragma once

#include "engine/ui/Image.h"

// A filled circle of the picture, radius the rectangle's width times its horizontal pivot,
// about the node's origin: a fan of 100 triangles, its rim softened by a thin ring that fades
// to transparent so the edge does not stair-step.
class CircleImage : public engine::Image {
 public:
  int segementCount = 100;
  int circleVertexCount = 102;

 protected:
  void PopulateMesh(engine::Mesh& mesh) override;
};
