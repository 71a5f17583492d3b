#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Node.h"
#include "engine/render/RenderItem.h"

struct SDL_Renderer;

namespace engine {

// Draws render items, in the order given, with SDL_RenderGeometry.
// Implemented: colour multipliers, clip rectangles, one draw call per run of items that share a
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
  // frame prepared before.
  bool Prepare(const std::vector<RenderItem>& items, std::optional<Rect> focus);
  // Draws the frame last prepared. The renderer's logical size is the design canvas.
  void Draw(SDL_Renderer* renderer);
  // Draw calls of the frame last prepared.
  size_t BatchCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
