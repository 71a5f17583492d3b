#pragma once

#include <glm/glm.hpp>

#include "engine/object/EventList.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"

// Where a round shape samples its picture: the centre of the texture rectangle and the texture
// units per local unit (v grows down the texture while y grows up).
struct RoundTexture {
  glm::vec2 centre{0.0f};
  glm::vec2 scale{0.0f};
  // The picture's corners; coordinates are kept inside them, since rounding at the rim could
  // step past the texture's edge, where the renderer refuses the whole batch.
  glm::vec2 low{0.0f};
  glm::vec2 high{0.0f};

  // The picture rectangle (left, top, right, bottom) over a rectangle of `size` local units.
  static RoundTexture Of(glm::vec4 uv, glm::vec2 size);
  engine::Vertex At(glm::vec2 position, glm::vec4 color) const;
};

// Keeps its node's rectangle square (width by width) and cuts a disc out of a square picture:
// a fan of m_segements triangles about the node's origin.
class KvRoundnessImage : public engine::Image {
 public:
  int m_segements = 20;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PopulateMesh(engine::Mesh& mesh) override;

 private:
  engine::EventList<>::Id squareHandler_ = 0;
};

// The same disc cut from a whole texture (or its uvRect); draws nothing without a texture.
class KvRoundnessRawImage : public engine::RawImage {
 public:
  int m_segements = 20;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PopulateMesh(engine::Mesh& mesh) override;

 private:
  engine::EventList<>::Id squareHandler_ = 0;
};
