/*
 * Paints text vertices with a two-colour vertical gradient, optionally over a drop shadow. Both
 * ModifyMesh versions unpack the mesh into vertexBuffers, recolour it there and write it back, so
 * the mesh changes only in the last call.
 */
#include "widgets/TextGradient.h"

namespace {

void Recolour(std::vector<engine::Vertex>& stream, glm::vec4 top, glm::vec4 bottom) {
  // Rounds down to whole glyphs: of 14 vertices 12 are recoloured and the last two keep their
  // colour.
  const size_t whole = stream.size() - stream.size() % TextGradient::DefautlVertexNumPerFont;
  for (size_t glyph = 0; glyph < whole; glyph += TextGradient::DefautlVertexNumPerFont) {
    stream[glyph + 0].color = top;
    stream[glyph + 1].color = top;
    stream[glyph + 5].color = top;
    stream[glyph + 2].color = bottom;
    stream[glyph + 3].color = bottom;
    stream[glyph + 4].color = bottom;
  }
}

}  // namespace

void TextGradient::ModifyMesh(engine::Mesh& mesh) {
  mesh.ToTriangleStream(vertexBuffers);
  Recolour(vertexBuffers, topColor, bottomColor);
  mesh.FromTriangleStream(vertexBuffers);
}

void TextGradientShadow::ModifyMesh(engine::Mesh& mesh) {
  mesh.ToTriangleStream(vertexBuffers);
  Recolour(vertexBuffers, topColor, bottomColor);
  const size_t n = vertexBuffers.size();
  vertexBuffers.resize(2 * n);
  for (size_t i = 0; i < n; ++i) {
    // The coloured glyph must be copied to the upper half before its original is turned into the
    // shadow.
    vertexBuffers[n + i] = vertexBuffers[i];
    vertexBuffers[i].position += effectDistance;
    vertexBuffers[i].color = effectColor;
  }
  mesh.FromTriangleStream(vertexBuffers);
}
