#pragma once

#include <memory>
#include <optional>

#include "engine/object/Node.h"

struct SDL_Renderer;

namespace engine {

class World;

// Draws the canvases of a world with SDL_RenderGeometry.
// Implemented: canvas groups in sort order, graphics in hierarchy order, group fader alpha,
// rectangular masks as clip rectangles, one draw call per run of graphics that share a texture
// and a clip, vertices placed on the canvas only when a graphic's mesh, placement or colour
// changed, textures uploaded again when their pixels change, a frame around the keyboard focus.
// Missing: masks of other shapes than their bounding box.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brings the frame up to date (meshes built, vertices placed). True when it differs from the
  // frame prepared before.
  bool Prepare(const World& world, std::optional<Rect> focus);
  // Draws the frame last prepared. The renderer's logical size is the design canvas.
  void Draw(SDL_Renderer* renderer);
  // Draw calls of the frame last prepared.
  size_t BatchCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
