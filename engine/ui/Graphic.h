#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/object/EventList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Base of the visible widgets (image, raw image, label). A graphic draws when it lies under a
// canvas; it builds its mesh in the node's local units when first drawn after a change (its own
// or its rectangle's size), then lets every enabled mesh modifier on its node rewrite it, in
// component order. It takes part in hit testing while it is a hit-test target, whether or not
// its mesh draws anything.
class Graphic : public Component {
 public:
  // Runs when the graphic's layout is marked dirty: it was enabled, its rectangle changed size
  // (seen in LateUpdate) or what it shows changed size (a sprite, a text).
  EventList<> onLayoutDirty;

  glm::vec4 Color() const { return color_; }
  void SetColor(glm::vec4 color);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // Multiplies the colour when drawn (a selectable's press and disabled states); no rebuild.
  glm::vec4 Tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }

  // The mesh must be built again before it is next drawn.
  void SetVerticesDirty() { dirty_ = true; }
  // Runs the layout-dirty handlers (and what a kind adds: a label lays its text out again).
  virtual void SetLayoutDirty();
  // The mesh, brought up to date.
  const Mesh& GetMesh();
  // Rises with every rebuild.
  uint64_t MeshVersion() const { return meshVersion_; }
  // What the mesh's texture coordinates refer to; nullptr draws in plain colour.
  virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
  // Whether a design-canvas point (y up) lies on the node's rectangle.
  bool ContainsPoint(glm::vec2 canvasPoint) const;

  void OnEnable() override;
  // Subclasses that override it call it too: it watches the rectangle's size.
  void LateUpdate() override;

 protected:
  // Fills `mesh` (given empty) in local units, relative to the node's pivot. By default one quad
  // in the colour over the rectangle.
  virtual void PopulateMesh(Mesh& mesh);
  // Whether the mesh must be built again for a reason of the widget's own (a new font atlas).
  virtual bool NeedsRebuild() const { return false; }

 private:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
  bool dirty_ = true;
  glm::vec2 builtSize_{-1.0f};
  glm::vec2 layoutSize_{-1.0f};
  Mesh mesh_;
  uint64_t meshVersion_ = 0;
};

// Rewrites the mesh of the graphics on its node before they draw (shadows, outlines,
// gradients). Call SetGraphicsDirty when a setting changes.
class MeshModifier : public Component {
 public:
  virtual void ModifyMesh(Mesh& mesh) = 0;

  void OnEnable() override { SetGraphicsDirty(); }
  void OnDisable() override { SetGraphicsDirty(); }

 protected:
  void SetGraphicsDirty();
};

// Draws a copy of the mesh beneath it, moved by the distance, in the effect colour.
class Shadow : public MeshModifier {
 public:
  glm::vec4 EffectColor() const { return effectColor_; }
  void SetEffectColor(glm::vec4 color);
  glm::vec2 EffectDistance() const { return effectDistance_; }
  void SetEffectDistance(glm::vec2 distance);
  // Whether the copy's alpha is multiplied by each vertex's own alpha.
  bool UseGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool use);

  void ModifyMesh(Mesh& mesh) override;

 protected:
  // Appends to `mesh` a copy of its first `count` vertices (and their triangles) moved by
  // `offset`, in the effect colour.
  void AddCopy(Mesh& mesh, size_t vertexCount, size_t indexCount, glm::vec2 offset) const;
  // Moves the last-added copies in front of the original, so they draw beneath it.
  static void PutCopiesFirst(Mesh& mesh, size_t vertexCount, size_t indexCount);

 private:
  glm::vec4 effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance_{1.0f, -1.0f};
  bool useGraphicAlpha_ = true;
};

// Four shadows, one to each diagonal.
class Outline : public Shadow {
 public:
  void ModifyMesh(Mesh& mesh) override;
};

}  // namespace engine
