#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

// Recolours every glyph of its node's text top to bottom: per glyph of the triangle stream
// (TL, TR, BR, BR, BL, TL) the top corners take topColor, the bottom ones bottomColor.
class TextGradient : public engine::MeshModifier {
 public:
  static constexpr int DefautlVertexNumPerFont = 6;

  glm::vec4 topColor{1.0f};
  glm::vec4 bottomColor{0.0f, 0.0f, 0.0f, 1.0f};

  void ModifyMesh(engine::Mesh& mesh) override;

 protected:
  std::vector<engine::Vertex> vertexBuffers;
};

// The gradient with a drop shadow: the stream doubles, its first half the shadows (moved by
// effectDistance, in effectColor) so they draw beneath the glyphs.
class TextGradientShadow : public TextGradient {
 public:
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};

  void ModifyMesh(engine::Mesh& mesh) override;
};
