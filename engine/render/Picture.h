#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelRect.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Renderer;

// The frame kept as a picture between frames, at the size it is shown at (the design canvas's
// 720 x 1280 until resized), drawn by SDL's software renderer. Each frame redraws only what the
// renderer says changed, so the picture always equals a whole drawing of the frame last prepared.
class Picture {
 public:
  // The pixel format, SDL_PIXELFORMAT_ARGB8888: SDL's fast blending and copying paths take it,
  // and windows and GPUs show it without a conversion.
  static uint32_t Format();
  // Nothing, with the reason in `error`, when the surface cannot be made.
  static std::unique_ptr<Picture> Create(std::string& error);
  // Makes it `width` x `height` pixels (at least 1 x 1); its pixels are then drawn anew. False,
  // with the reason in `error` and the picture as it was, when the surface cannot be made.
  bool Resize(int width, int height, std::string& error);
  int Width() const;
  int Height() const;
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  SDL_Surface* Surface() const { return surface_; }
  // Redraws the renderer's damage: each rectangle cleared to the background, then the frame
  // drawn inside it. The rectangles redrawn (picture pixels, y down), until the next redraw.
  // The renderer must draw at the picture's size (see Ui::Draw).
  const std::vector<PixelRect>& Redraw(Renderer& renderer);
  // Draws all of the frame last prepared, whatever changed.
  void RedrawAll(Renderer& renderer);
  const std::vector<PixelRect>& Redrawn() const { return redrawn_; }

 private:
  Picture() = default;
  void DrawInside(Renderer& renderer, const PixelRect& region);

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* drawer_ = nullptr;
  std::vector<PixelRect> redrawn_;
};

}  // namespace engine
