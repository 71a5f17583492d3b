/*
 * Places the picture in a window and copies it there pixel for pixel. Resize works out the shown
 * rectangle, which the other methods then rely on: ToCanvas maps window points back through it,
 * and Show moves picture rectangles by its offset. ShowAll paints the whole window in the
 * background colour and then copies the picture over it, which leaves the bars.
 */
#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SDL.h"

#include "engine/object/Node.h"
#include "engine/render/Background.h"

namespace engine {
namespace {

constexpr int kCanvasWidth = static_cast<int>(kDesignCanvasSize.x);
constexpr int kCanvasHeight = static_cast<int>(kDesignCanvasSize.y);

// The same red, green and blue bytes in both: rows copy as they are (a window ignores alpha).
bool SameColours(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BytesPerPixel == 4 && b.BytesPerPixel == 4 && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
         a.Bmask == b.Bmask;
}

}  // namespace

void PictureScaler::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // The tighter side decides the scale: a 1000 x 1280 window gives min(1.39, 1) = 1, so 720 x 1280
  // is shown at x = (1000 - 720) / 2 = 140.
  const double scale = std::min(static_cast<double>(width_) / kCanvasWidth,
                                static_cast<double>(height_) / kCanvasHeight);
  const int w = std::min(width_, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int h = std::min(height_, static_cast<int>(std::lround(kCanvasHeight * scale)));
  shown_ = {(width_ - w) / 2, (height_ - h) / 2, w, h};
}

glm::vec2 PictureScaler::ToCanvas(glm::vec2 window) const {
  // Also keeps the divisions below from dividing by zero.
  if (shown_.Empty())
    return {0, 0};
  // Points on the bars are not clamped and land outside the canvas: with the picture at x = 140
  // and scale 1, window x 100 gives -40.
  return {(window.x - static_cast<float>(shown_.x)) * kCanvasWidth / static_cast<float>(shown_.w),
          (window.y - static_cast<float>(shown_.y)) * kCanvasHeight / static_cast<float>(shown_.h)};
}

PixelRect PictureScaler::Show(const SDL_Surface& picture, SDL_Surface& window,
                              const PixelRect& rect) const {
  // Clipped first to the picture, then, once moved to window coordinates, to the window, so
  // neither side is accessed out of bounds.
  const PixelRect in = rect.Intersect({0, 0, shown_.w, shown_.h});
  const PixelRect out =
      PixelRect{in.x + shown_.x, in.y + shown_.y, in.w, in.h}.Intersect({0, 0, window.w, window.h});
  if (out.Empty() || picture.w != shown_.w || picture.h != shown_.h ||
      window.format->BytesPerPixel != 4)
    return {};
  // Starts from the clipped rectangle moved back into picture coordinates, so rows and columns cut
  // off at the window's edge are skipped here too.
  const auto* from = static_cast<const uint8_t*>(picture.pixels) +
                     (out.y - shown_.y) * picture.pitch + (out.x - shown_.x) * 4;
  auto* to = static_cast<uint8_t*>(window.pixels) + out.y * window.pitch + out.x * 4;
  if (SameColours(*picture.format, *window.format)) {
    // Rows go one at a time because either pitch may be wider than the pixels copied.
    for (int y = 0; y < out.h; ++y)
      std::memcpy(to + y * window.pitch, from + y * picture.pitch, static_cast<size_t>(out.w) * 4);
  } else {
    SDL_ConvertPixels(out.w, out.h, picture.format->format, from, picture.pitch,
                      window.format->format, to, window.pitch);
  }
  return out;
}

void PictureScaler::ShowAll(const SDL_Surface& picture, SDL_Surface& window) const {
  const BackgroundColor background = Background();
  SDL_FillRect(&window, nullptr,
               SDL_MapRGB(window.format, background.r, background.g, background.b));
  Show(picture, window, {0, 0, shown_.w, shown_.h});
}

}  // namespace engine
