/*
 * Builds the circle's mesh in two layers: a solid fan around a centre vertex, then a ring of
 * transparent copies of the rim vertices. The ring's indices depend on the order in which the
 * fan's vertices were added.
 */
#include "widgets/CircleImage.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "widgets/KvRoundnessImage.h"

namespace {

// The width of the fading rim, in local units.
constexpr float kFeather = 1.25f;

}  // namespace

void CircleImage::PopulateMesh(engine::Mesh& mesh) {
  segementCount = 100;
  circleVertexCount = 102;
  mesh.Clear();
  const engine::Node& node = GetNode();
  const glm::vec2 size = node.Size();
  // A width of 200 with a pivot of 0.5 gives a radius of 100.
  const float radius = size.x * node.GetRectLayout().pivot.x;
  const glm::vec4 uv = GetSprite() != nullptr ? GetSprite()->uv : glm::vec4(0.0f);
  const RoundTexture texture = RoundTexture::Of(uv, size);
  const glm::vec4 color = Color();
  mesh.AddVertex(texture.At(glm::vec2(0.0f), color));
  // The bound is inclusive, so 101 rim vertices follow the centre at index 0, the last repeating
  // the first position to close the circle.
  for (int i = 0; i <= segementCount; ++i) {
    const float a =
        glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segementCount);
    mesh.AddVertex(texture.At(radius * glm::vec2(std::cos(a), std::sin(a)), color));
  }
  for (uint32_t i = 1; i <= static_cast<uint32_t>(segementCount); ++i)
    mesh.AddTriangle(i, 0, i + 1);
  // Also keeps a zero radius from reaching the division below.
  if (radius <= kFeather)
    return;
  // The soft rim: outside each rim vertex one of the same picture point, fully transparent.
  const auto rim = static_cast<uint32_t>(circleVertexCount - 1);
  for (uint32_t i = 1; i <= rim; ++i) {
    engine::Vertex outer = mesh.vertices[i];
    outer.position *= (radius + kFeather) / radius;
    outer.color.a = 0.0f;
    mesh.AddVertex(outer);
  }
  // Rim vertices are 1 to 101 and their outer copies 102 to 202; each of the 100 gaps takes two
  // triangles.
  const auto base = static_cast<uint32_t>(circleVertexCount);
  for (uint32_t i = 0; i + 1 < rim; ++i) {
    mesh.AddTriangle(1 + i, base + i, base + i + 1);
    mesh.AddTriangle(1 + i, base + i + 1, 2 + i);
  }
}
