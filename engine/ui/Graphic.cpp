/*
 * Builds and caches the mesh of a drawable component and lets effect components on the same node
 * alter it. Setters only mark the mesh dirty; the next GetMesh fills it, runs the modifiers and
 * raises the version. Layout listeners are told separately, on enabling and when LateUpdate sees a
 * new size.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/object/Node.h"

namespace engine {

void Graphic::SetColor(glm::vec4 color) {
  if (color == color_)
    return;
  color_ = color;
  dirty_ = true;
}

void Graphic::SetLayoutDirty() {
  onLayoutDirty.Invoke();
}

void Graphic::OnEnable() {
  dirty_ = true;
  // Recorded here so that the next LateUpdate doesn't report the same size again.
  layoutSize_ = GetNode().Size();
  SetLayoutDirty();
}

void Graphic::LateUpdate() {
  const glm::vec2 size = GetNode().Size();
  if (size == layoutSize_)
    return;
  layoutSize_ = size;
  SetLayoutDirty();
}

const Mesh& Graphic::GetMesh() {
  const glm::vec2 size = GetNode().Size();
  if (!dirty_ && size == builtSize_ && !NeedsRebuild())
    return mesh_;
  // Cleared before building, so a change that marks the mesh dirty during the build causes another
  // one next time.
  dirty_ = false;
  builtSize_ = size;
  mesh_.Clear();
  PopulateMesh(mesh_);
  Node& node = GetNode();
  // Modifiers run in component order, each on the result of the one before, so an Outline after a
  // Shadow outlines the shadow too.
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    auto* modifier = dynamic_cast<MeshModifier*>(node.ComponentAt(i));
    if (modifier != nullptr && modifier->IsActiveAndEnabled())
      modifier->ModifyMesh(mesh_);
  }
  ++meshVersion_;
  return mesh_;
}

bool Graphic::ContainsPoint(glm::vec2 canvasPoint) const {
  const Node& node = GetNode();
  // Testing in local space makes the rectangle test hold for rotated and scaled nodes.
  const glm::vec4 local = glm::inverse(node.WorldMatrix()) * glm::vec4(canvasPoint, 0.0f, 1.0f);
  return node.LocalRect().Contains(glm::vec2(local));
}

void Graphic::PopulateMesh(Mesh& mesh) {
  const Rect r = GetNode().LocalRect();
  mesh.AddQuad({{r.x, r.y + r.h}, color_, {0, 0}}, {{r.x + r.w, r.y + r.h}, color_, {1, 0}},
               {{r.x + r.w, r.y}, color_, {1, 1}}, {{r.x, r.y}, color_, {0, 1}});
}

void MeshModifier::SetGraphicsDirty() {
  Node& node = GetNode();
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    if (auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i)))
      graphic->SetVerticesDirty();
  }
}

void Shadow::SetEffectColor(glm::vec4 color) {
  effectColor_ = color;
  SetGraphicsDirty();
}

void Shadow::SetEffectDistance(glm::vec2 distance) {
  effectDistance_ = distance;
  SetGraphicsDirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
  useGraphicAlpha_ = use;
  SetGraphicsDirty();
}

// The counts are those from before the first copy, so repeated calls copy the original and not
// earlier copies.
void Shadow::AddCopy(Mesh& mesh, size_t vertexCount, size_t indexCount, glm::vec2 offset) const {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (size_t i = 0; i < vertexCount; ++i) {
    Vertex v = mesh.vertices[i];
    v.position += offset;
    const float alpha = useGraphicAlpha_ ? effectColor_.a * v.color.a : effectColor_.a;
    v.color = glm::vec4(glm::vec3(effectColor_), alpha);
    mesh.vertices.push_back(v);
  }
  for (size_t i = 0; i < indexCount; ++i)
    mesh.indices.push_back(mesh.indices[i] + base);
}

// Moves the copies to the front of the index order, so they are drawn beneath the original. For a
// quad with one copy, copy indices 4 to 7 become 0 to 3, and the original's 0 to 3 become 4 to 7.
void Shadow::PutCopiesFirst(Mesh& mesh, size_t vertexCount, size_t indexCount) {
  const auto originals = static_cast<uint32_t>(vertexCount);
  const auto copies = static_cast<uint32_t>(mesh.vertices.size() - vertexCount);
  std::rotate(mesh.vertices.begin(), mesh.vertices.begin() + static_cast<long>(vertexCount),
              mesh.vertices.end());
  std::rotate(mesh.indices.begin(), mesh.indices.begin() + static_cast<long>(indexCount),
              mesh.indices.end());
  // Vertex i of the originals now sits at copies + i, copy j at j - originals.
  const size_t copiedIndices = mesh.indices.size() - indexCount;
  for (size_t i = 0; i < mesh.indices.size(); ++i)
    mesh.indices[i] = i < copiedIndices ? mesh.indices[i] - originals : mesh.indices[i] + copies;
}

void Shadow::ModifyMesh(Mesh& mesh) {
  const size_t vertices = mesh.vertices.size();
  const size_t indices = mesh.indices.size();
  AddCopy(mesh, vertices, indices, effectDistance_);
  PutCopiesFirst(mesh, vertices, indices);
}

void Outline::ModifyMesh(Mesh& mesh) {
  const size_t vertices = mesh.vertices.size();
  const size_t indices = mesh.indices.size();
  const glm::vec2 d = EffectDistance();
  for (const glm::vec2 offset :
       {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) {
    // Four copies turn a quad into 20 vertices and 30 indices.
    AddCopy(mesh, vertices, indices, offset);
  }
  PutCopiesFirst(mesh, vertices, indices);
}

}  // namespace engine
