/*
 * Draws a picture as a disc built from a triangle fan. While enabled, each image squares its node
 * through a handler on onLayoutDirty, since the radius is taken from the width alone. PopulateMesh
 * reduces the picture to a uv rectangle, RoundTexture::Of turns that into a centre and a scale,
 * and AddDisc gets its vertices from At.
 */
#include "widgets/KvRoundnessImage.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {

// A square rectangle stays as it is; any other takes its width as its height.
void MakeSquare(engine::Node& node) {
  const glm::vec2 size = node.Size();
  if (size.x == size.y || !node.IsRect())
    return;
  glm::vec2 delta = node.GetRectLayout().sizeDelta;
  // Adds only the missing height: at 100 by 60 delta.y grows by 40.
  delta.y += size.x - size.y;
  node.SetSizeDelta(delta);
}

void AddDisc(engine::Mesh& mesh, const RoundTexture& texture, float radius, int segments,
             glm::vec4 color) {
  // Fewer than three segments enclose no area.
  if (segments < 3)
    return;
  // The centre must be vertex 0 and the rim 1 to segments, so the mesh has to be empty on entry;
  // both callers clear it.
  mesh.AddVertex(texture.At(glm::vec2(0.0f), color));
  for (int i = 1; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    mesh.AddVertex(texture.At(radius * glm::vec2(std::cos(a), std::sin(a)), color));
  }
  const auto last = static_cast<uint32_t>(segments);
  for (uint32_t i = 1; i < last; ++i)
    mesh.AddTriangle(0, i, i + 1);
  // Closes the fan: with 20 segments this is (0, 20, 1).
  mesh.AddTriangle(0, last, 1);
}

}  // namespace

RoundTexture RoundTexture::Of(glm::vec4 uv, glm::vec2 size) {
  RoundTexture texture;
  texture.centre = glm::vec2((uv.x + uv.z) / 2.0f, (uv.y + uv.w) / 2.0f);
  // A flipped rectangle may have left above right, while clamp needs low no greater than high.
  texture.low = glm::min(glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.w));
  texture.high = glm::max(glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.w));
  // An empty size keeps the scale at zero, which avoids the division and makes every vertex sample
  // the centre.
  if (size.x > 0.0f && size.y > 0.0f)
    texture.scale = glm::vec2((uv.z - uv.x) / size.x, (uv.w - uv.y) / size.y);
  return texture;
}

engine::Vertex RoundTexture::At(glm::vec2 position, glm::vec4 color) const {
  // With uv 0 to 1 over 100 by 100 units, position (0, 50) samples (0.5, 0).
  const glm::vec2 uv = centre + glm::vec2(position.x * scale.x, -position.y * scale.y);
  return {position, color, glm::clamp(uv, low, high)};
}

void KvRoundnessImage::OnEnable() {
  squareHandler_ = onLayoutDirty.Add([this] { MakeSquare(GetNode()); });
  Image::OnEnable();
}

void KvRoundnessImage::OnDisable() {
  onLayoutDirty.Remove(squareHandler_);
  Image::OnDisable();
}

void KvRoundnessImage::PopulateMesh(engine::Mesh& mesh) {
  mesh.Clear();
  const glm::vec2 size = GetNode().Size();
  const glm::vec4 uv = GetSprite() != nullptr ? GetSprite()->uv : glm::vec4(0.0f);
  AddDisc(mesh, RoundTexture::Of(uv, size), size.x / 2.0f, m_segements, Color());
}

void KvRoundnessRawImage::OnEnable() {
  squareHandler_ = onLayoutDirty.Add([this] { MakeSquare(GetNode()); });
  RawImage::OnEnable();
}

void KvRoundnessRawImage::OnDisable() {
  onLayoutDirty.Remove(squareHandler_);
  RawImage::OnDisable();
}

void KvRoundnessRawImage::PopulateMesh(engine::Mesh& mesh) {
  mesh.Clear();
  if (!GetTexture())
    return;
  const glm::vec2 size = GetNode().Size();
  // The size in z and w is added to the origin because Of expects two corners.
  const glm::vec4 r = UvRect();
  AddDisc(mesh, RoundTexture::Of(glm::vec4(r.x, r.y, r.x + r.z, r.y + r.w), size), size.x / 2.0f,
          m_segements, Color());
}
