#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One corner of a widget's mesh: position in the node's local units (y up), colour (0..1) and
// texture coordinate (0..1, v down the texture).
struct Vertex {
  glm::vec2 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

// What a widget draws: vertices and triangles by index. Quads are added as top-left,
// top-right, bottom-right, bottom-left with the triangles (0, 1, 2) and (2, 3, 0), so the
// triangle stream of a quad is TL, TR, BR, BR, BL, TL.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight,
               const Vertex& bottomLeft);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(const Vertex& vertex);

  // Every triangle as three vertices in a row, and back: for effects that rewrite the stream.
  void ToTriangleStream(std::vector<Vertex>& stream) const;
  void FromTriangleStream(const std::vector<Vertex>& stream);
};

}  // namespace engine
