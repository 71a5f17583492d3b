/*
 * Builds indexed triangle lists and converts them to and from a flat stream of three vertices per
 * triangle. A round trip through the stream keeps the triangles but not the sharing: a quad of 4
 * vertices comes back with 6.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::AddQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight,
                   const Vertex& bottomLeft) {
  // Taken before the corners are appended, so the indices point at this quad's own vertices.
  const uint32_t first = static_cast<uint32_t>(vertices.size());
  vertices.push_back(topLeft);
  vertices.push_back(topRight);
  vertices.push_back(bottomRight);
  vertices.push_back(bottomLeft);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

uint32_t Mesh::AddVertex(const Vertex& vertex) {
  vertices.push_back(vertex);
  return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::ToTriangleStream(std::vector<Vertex>& stream) const {
  stream.clear();
  stream.reserve(indices.size());
  for (uint32_t index : indices)
    stream.push_back(vertices[index]);
}

void Mesh::FromTriangleStream(const std::vector<Vertex>& stream) {
  vertices = stream;
  // An incomplete last triangle is dropped: 8 vertices give 6 indices, and the vertices are cut to
  // match.
  indices.resize(stream.size() - stream.size() % 3);
  for (uint32_t i = 0; i < indices.size(); ++i)
    indices[i] = i;
  vertices.resize(indices.size());
}

}  // namespace engine
