#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "SDL.h"

#include "engine/object/Node.h"
#include "engine/render/Picture.h"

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
  columnWeights_.clear();
  for (const Tap& column : columns_)
    columnWeights_.push_back(static_cast<uint64_t>(column.weight) * 0x0001000100010001ull);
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

namespace {

// Two pixels blended, `weight` of 256 towards the second, red and blue in one multiply, green in
// another; alpha is dropped (the picture is opaque).
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8 & 0xFF00FFu;
  const uint32_t green = ((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8 & 0xFF00u;
  return redBlue | green;
}

// One window row: two scaled rows blended `weight` of 256 towards `bottom`, byte by byte, 16
// bytes at a time where SSE2 is there.
void BlendRows(const uint8_t* top, const uint8_t* bottom, uint8_t* target, size_t bytes,
               uint32_t weight) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i down = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
  for (; i + 16 <= bytes; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), down)),
                       8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), down)),
                       8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < bytes; ++i)
    target[i] = static_cast<uint8_t>((top[i] * (256 - weight) + bottom[i] * weight) >> 8);
}

#ifdef __SSE2__
// Window pixels of one row scaled across from a picture row, four at a time, in the order
// 0xRRGGBB; `weights` holds each column's weight four times in 16-bit lanes. The columns done.
size_t ScaleAcrossReversed(const uint32_t* source, const PictureScaler::Tap* columns,
                           const uint64_t* weights, uint32_t* line, size_t width, uint32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i whole = _mm_set1_epi16(256);
  const __m128i green = _mm_set1_epi32(0xFF00);
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(alpha));
  const auto at = [&](size_t x, bool second) {
    return static_cast<int>(source[second ? columns[x].second : columns[x].first]);
  };
  const auto pair = [&](size_t x) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x + 1)));
  };
  size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i a =
        _mm_set_epi32(at(x + 3, false), at(x + 2, false), at(x + 1, false), at(x, false));
    const __m128i b = _mm_set_epi32(at(x + 3, true), at(x + 2, true), at(x + 1, true), at(x, true));
    const __m128i w01 = pair(x), w23 = pair(x + 2);
    const __m128i first = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(whole, w01)),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w01)),
        8);
    const __m128i second = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(whole, w23)),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w23)),
        8);
    const __m128i p = _mm_packus_epi16(first, second);
    // R, G, B, A bytes (red lowest) to 0xRRGGBB, the picture's alpha dropped.
    const __m128i swapped = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(p, green), _mm_and_si128(_mm_srli_epi32(p, 16), low)),
        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), alphaBits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), swapped);
  }
  return x;
}
#endif

}  // namespace

PixelRect PictureScaler::Scale(const SDL_Surface& picture, SDL_Surface& window,
                               const PixelRect& canvas) const {
  const PixelRect out = WindowRect(canvas).Intersect({0, 0, window.w, window.h});
  if (out.Empty() || picture.w != kCanvasWidth || picture.h != kCanvasHeight ||
      window.format->BytesPerPixel != 4)
    return {};
  const SDL_PixelFormat& format = *window.format;
  const auto width = static_cast<size_t>(out.w);
  const Tap* columns = columns_.data() + (out.x - shown_.x);
  const uint32_t alpha = format.Amask;
  const int rShift = format.Rshift, gShift = format.Gshift, bShift = format.Bshift;
  const bool reversed = rShift == 16 && gShift == 8 && bShift == 0;
  // Each picture row the window rows blend, scaled across once: neighbouring window rows mostly
  // share their two.
  rowCache_.resize(2 * width);
  int cached[2] = {-1, -1};
  // The slot holding picture row `row` scaled across, scaling it into the slot other than
  // `keep` when neither holds it.
  const auto slotFor = [&](int row, int keep) {
    for (int slot = 0; slot < 2; ++slot) {
      if (cached[slot] == row)
        return slot;
    }
    const int slot = keep == 0 ? 1 : 0;
    const auto* source = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(picture.pixels) + row * picture.pitch);
    uint32_t* line = rowCache_.data() + static_cast<size_t>(slot) * width;
    size_t x = 0;
#ifdef __SSE2__
    if (reversed)
      x = ScaleAcrossReversed(source, columns, columnWeights_.data() + (out.x - shown_.x), line,
                              width, alpha);
#endif
    for (; x < width; ++x) {
      const Tap& column = columns[x];
      const uint32_t a = source[column.first];
      const uint32_t p = column.weight == 0 ? a
                                            : Blend(a, source[column.second],
                                                    static_cast<uint32_t>(column.weight));
      // The picture's bytes are R, G, B, A: red lowest. X11's usual order is the reverse.
      line[x] = reversed ? (__builtin_bswap32(p) >> 8 | alpha)
                         : ((p & 0xFFu) << rShift | (p >> 8 & 0xFFu) << gShift |
                            (p >> 16 & 0xFFu) << bShift | alpha);
    }
    cached[slot] = row;
    return slot;
  };
  for (int y = out.y; y < out.Bottom(); ++y) {
    const Tap& row = rows_[static_cast<size_t>(y - shown_.y)];
    const int keep = cached[0] == row.second ? 0 : cached[1] == row.second ? 1 : -1;
    const int first = slotFor(row.first, keep);
    const int second = slotFor(row.second, first);
    const uint32_t* top = rowCache_.data() + static_cast<size_t>(first) * width;
    const uint32_t* bottom = rowCache_.data() + static_cast<size_t>(second) * width;
    auto* target =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window.pixels) + y * window.pitch) +
        out.x;
    if (row.weight == 0) {
      std::memcpy(target, top, width * 4);
    } else {
      BlendRows(reinterpret_cast<const uint8_t*>(top), reinterpret_cast<const uint8_t*>(bottom),
                reinterpret_cast<uint8_t*>(target), width * 4, static_cast<uint32_t>(row.weight));
    }
  }
  return out;
}

void PictureScaler::ScaleAll(const SDL_Surface& picture, SDL_Surface& window) const {
  SDL_FillRect(
      &window, nullptr,
      SDL_MapRGB(window.format, kBackgroundColor.r, kBackgroundColor.g, kBackgroundColor.b));
  Scale(picture, window, {0, 0, kCanvasWidth, kCanvasHeight});
}

}  // namespace engine
