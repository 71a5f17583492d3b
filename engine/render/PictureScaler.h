#pragma once

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

struct SDL_Surface;

namespace engine {

// Fits the picture to a window's pixels: the largest rectangle of the design canvas's shape,
// centred, letterboxed in the background colour. The picture is drawn at that rectangle's size, so
// showing it is a copy of pixels, nothing resampled.
class PictureScaler {
 public:
  // For a window of that many pixels; a size of no area shows nothing.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Where the picture lands in the window; its size is the picture's.
  const PixelRect& Shown() const { return shown_; }
  // A window pixel position as a point of the design canvas (origin top-left, y down).
  glm::vec2 ToCanvas(glm::vec2 window) const;

  // Copies `rect` of `picture` (picture pixels; the picture is Shown()'s size) into `window`
  // (32 bits a pixel, this scaler's size); the window rectangle written.
  PixelRect Show(const SDL_Surface& picture, SDL_Surface& window, const PixelRect& rect) const;
  // The bars in the background colour and all of the picture.
  void ShowAll(const SDL_Surface& picture, SDL_Surface& window) const;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelRect shown_;
};

}  // namespace engine
