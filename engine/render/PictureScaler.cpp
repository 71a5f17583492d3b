#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SDL.h"

#include "engine/object/Node.h"

namespace engine {
namespace {

constexpr int kCanvasWidth = static_cast<int>(kDesignCanvasSize.x);
constexpr int kCanvasHeight = static_cast<int>(kDesignCanvasSize.y);

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int shown, int canvas) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(shown, 0)));
  const double step = static_cast<double>(canvas) / shown;
  for (int i = 0; i < shown; ++i) {
    // Pixel centres onto pixel centres.
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, canvas - 1.0);
    int first = static_cast<int>(at);
    int weight = static_cast<int>(std::lround((at - first) * 256));
    int second = std::min(first + 1, canvas - 1);
    if (weight == 256) {
      first = second;
      weight = 0;
    }
    if (weight == 0)
      second = first;
    taps[static_cast<size_t>(i)] = {first, second, weight};
  }
  return taps;
}

void PictureScaler::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const double scale = std::min(static_cast<double>(width_) / kCanvasWidth,
                                static_cast<double>(height_) / kCanvasHeight);
  const int w = std::min(width_, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int h = std::min(height_, static_cast<int>(std::lround(kCanvasHeight * scale)));
  shown_ = {(width_ - w) / 2, (height_ - h) / 2, w, h};
  columns_ = Taps(w, kCanvasWidth);
  rows_ = Taps(h, kCanvasHeight);
}

glm::vec2 PictureScaler::ToCanvas(glm::vec2 window) const {
  if (shown_.Empty())
    return {0, 0};
  return {(window.x - static_cast<float>(shown_.x)) * kCanvasWidth / static_cast<float>(shown_.w),
          (window.y - static_cast<float>(shown_.y)) * kCanvasHeight / static_cast<float>(shown_.h)};
}

// The window pixels [first, last] (relative to the shown rectangle) whose taps reach picture
// pixels [from, to); first > last when none do.
void PictureScaler::Span(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
  const auto begin = std::lower_bound(taps.begin(), taps.end(), from,
                                      [](const Tap& tap, int at) { return tap.second < at; });
  const auto end = std::upper_bound(taps.begin(), taps.end(), to - 1,
                                    [](int at, const Tap& tap) { return at < tap.first; });
  first = static_cast<int>(begin - taps.begin());
  last = static_cast<int>(end - taps.begin()) - 1;
}

PixelRect PictureScaler::WindowRect(const PixelRect& canvas) const {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  Span(columns_, canvas.x, canvas.Right(), x0, x1);
  Span(rows_, canvas.y, canvas.Bottom(), y0, y1);
  if (x1 < x0 || y1 < y0)
    return {};
  return {shown_.x + x0, shown_.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

PixelRect PictureScaler::Scale(const SDL_Surface& picture, SDL_Surface& window,
                               const PixelRect& canvas) const {
  const PixelRect out = WindowRect(canvas).Intersect({0, 0, window.w, window.h});
  if (out.Empty() || picture.w != kCanvasWidth || picture.h != kCanvasHeight ||
      window.format->BytesPerPixel != 4)
    return {};
  const SDL_PixelFormat& format = *window.format;
  const uint32_t alpha = format.Amask;
  const auto* source = static_cast<const uint8_t*>(picture.pixels);
  for (int y = out.y; y < out.Bottom(); ++y) {
    const Tap& row = rows_[static_cast<size_t>(y - shown_.y)];
    const uint8_t* top = source + row.first * picture.pitch;
    const uint8_t* bottom = source + row.second * picture.pitch;
    const int down = row.weight;
    auto* target =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window.pixels) + y * window.pitch) +
        out.x;
    for (int x = out.x; x < out.Right(); ++x) {
      const Tap& column = columns_[static_cast<size_t>(x - shown_.x)];
      const uint8_t* a = top + column.first * 4;
      const uint8_t* b = top + column.second * 4;
      const uint8_t* c = bottom + column.first * 4;
      const uint8_t* d = bottom + column.second * 4;
      const int across = column.weight;
      uint32_t channel[3];
      for (int i = 0; i < 3; ++i) {
        const int upper = a[i] * (256 - across) + b[i] * across;
        const int lower = c[i] * (256 - across) + d[i] * across;
        channel[i] = static_cast<uint32_t>((upper * (256 - down) + lower * down + 32768) >> 16);
      }
      *target++ = channel[0] << format.Rshift | channel[1] << format.Gshift |
                  channel[2] << format.Bshift | alpha;
    }
  }
  return out;
}

void PictureScaler::ScaleAll(const SDL_Surface& picture, SDL_Surface& window) const {
  SDL_FillRect(&window, nullptr, SDL_MapRGB(window.format, 0, 0, 0));
  Scale(picture, window, {0, 0, kCanvasWidth, kCanvasHeight});
}

}  // namespace engine
