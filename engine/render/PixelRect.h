#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels, origin top-left, y down; empty when it has no area.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool Empty() const { return w <= 0 || h <= 0; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
  bool Contains(const PixelRect& r) const {
    return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
  }
  bool Overlaps(const PixelRect& r) const {
    return !Empty() && !r.Empty() && r.x < Right() && x < r.Right() && r.y < Bottom() &&
           y < r.Bottom();
  }
  PixelRect Intersect(const PixelRect& r) const {
    const int x0 = std::max(x, r.x), y0 = std::max(y, r.y);
    const int x1 = std::min(Right(), r.Right()), y1 = std::min(Bottom(), r.Bottom());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  // The smallest rectangle holding both; an empty side adds nothing.
  PixelRect Union(const PixelRect& r) const {
    if (Empty())
      return r;
    if (r.Empty())
      return *this;
    const int x0 = std::min(x, r.x), y0 = std::min(y, r.y);
    return {x0, y0, std::max(Right(), r.Right()) - x0, std::max(Bottom(), r.Bottom()) - y0};
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
