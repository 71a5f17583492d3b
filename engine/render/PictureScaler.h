#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

struct SDL_Surface;

namespace engine {

// Shows the canvas picture in a window's pixels: fitted, centred, letterboxed in the background
// colour, and filtered bilinearly with one fixed mapping from window pixels to picture pixels, so
// that scaling only the part of the picture that changed gives the pixels scaling all of it gives.
class PictureScaler {
 public:
  // For a window of that many pixels; a size of no area shows nothing.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Where the canvas lands in the window.
  const PixelRect& Shown() const { return shown_; }
  // A window pixel position as a point of the design canvas (origin top-left, y down).
  glm::vec2 ToCanvas(glm::vec2 window) const;
  // The window pixels that show any of `canvas` (picture pixels).
  PixelRect WindowRect(const PixelRect& canvas) const;

  // Writes the window pixels that show `canvas` from `picture` (RGBA32, the canvas's size) into
  // `window` (32 bits a pixel, this scaler's size); the rectangle written.
  PixelRect Scale(const SDL_Surface& picture, SDL_Surface& window, const PixelRect& canvas) const;
  // The bars in the background colour and all of the picture scaled.
  void ScaleAll(const SDL_Surface& picture, SDL_Surface& window) const;

 public:
  // For each window column (row) of the shown rectangle: the two picture columns it blends and
  // the weight of the second, out of 256.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };

 private:
  static std::vector<Tap> Taps(int shown, int canvas);
  static void Span(const std::vector<Tap>& taps, int from, int to, int& first, int& last);

  int width_ = 0;
  int height_ = 0;
  PixelRect shown_;
  std::vector<Tap> columns_;
  // Each column's weight four times over, in 16-bit lanes.
  std::vector<uint64_t> columnWeights_;
  std::vector<Tap> rows_;
  // Two picture rows scaled across, reused from one call to the next.
  mutable std::vector<uint32_t> rowCache_;
};

}  // namespace engine
