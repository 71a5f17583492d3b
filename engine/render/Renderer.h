#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Node.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderItem.h"

struct SDL_Renderer;

namespace engine {

// Draws render items, in the order given, with SDL_RenderGeometry.
// Implemented: colour multipliers, clip rectangles, the damage between frames (what changed,
// item by item), drawing only inside a region and only what is not hidden under an opaque copy,
// flat regions as fills, one draw call per run of items that share a
// texture and a clip, vertices placed on the canvas only when an item's mesh, placement or colour
// changed, textures uploaded again when their pixels change, a frame around the keyboard focus.
// Missing: clips of other shapes than a rectangle.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brings the frame up to date (meshes built, vertices placed). True when it differs from the
  // frame prepared before; what differs is added to the damage.
  bool Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focus);
  // Draws the frame last prepared, over the whole canvas or only inside `region` (canvas pixels,
  // y down). The renderer draws in design-canvas pixels. Drawing a region over a picture of the
  // frame before, after clearing it, gives the pixels a whole drawing of this frame gives.
  void Draw(SDL_Renderer* renderer);
  void Draw(SDL_Renderer* renderer, const PixelRect& region);
  // The canvas pixels that may differ between the frame the damage was last taken at and the
  // frame last prepared, as a few rectangles; the damage is then empty. The whole canvas at
  // first and after Invalidate.
  std::vector<PixelRect> TakeDamage();
  void Invalidate();
  // Draw calls of the frame last prepared.
  size_t BatchCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
