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
// Implemented: colour multipliers, clip rectangles, any output size (every item drawn at its
// scale, pictures resampled once, see Resampler), the damage between frames (see Damage),
// drawing only inside a region and only what is not hidden under an opaque copy,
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

  // The pixels the frame is drawn at: the design canvas (720 x 1280) unless set, or the size the
  // picture is shown at, every item drawn at that scale. A change damages everything.
  void SetOutputSize(int width, int height);
  int OutputWidth() const;
  int OutputHeight() const;
  // Brings the frame up to date (meshes built, vertices placed). True when it differs from the
  // frame prepared before; what differs is added to the damage.
  bool Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focus);
  // Draws the frame last prepared, over the whole output or only inside `region` (output pixels,
  // y down). Drawing a region over a picture of the
  // frame before, after clearing it, gives the pixels a whole drawing of this frame gives.
  void Draw(SDL_Renderer* renderer);
  void Draw(SDL_Renderer* renderer, const PixelRect& region);
  // The output pixels that may differ between the frame the damage was last taken at and the
  // frame last prepared, as a few rectangles; the damage is then empty. All of the output at
  // first, after Invalidate and after a change of output size.
  std::vector<PixelRect> TakeDamage();
  void Invalidate();
  // Whether one opaque copy of the frame last prepared covers all of `region`: drawing the region
  // sets every pixel of it, nothing needs clearing first.
  bool Covers(const PixelRect& region) const;
  // Whether the item (by key) was drawn in the frame last prepared with every pixel of it under
  // opaque items above it: nothing of it shows.
  bool Hidden(uint64_t key) const;
  // Draw calls of the frame last prepared.
  size_t BatchCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
