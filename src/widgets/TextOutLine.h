#pragma once

#include "engine/ui/Graphic.h"

// Kept for the templates that carry it: it only turns off the engine shadow's alpha
// multiplication and adds nothing to the mesh.
class TextOutLine : public engine::Shadow {
 public:
  bool useFullOutline = false;

  void OnCreate() override { SetUseGraphicAlpha(false); }
  void ModifyMesh(engine::Mesh& /*mesh*/) override {}
};
