/*
 * Resizes a texture region into packed pixels in two passes, first along the rows and then down
 * the columns. Both passes are driven by weight tables worked out once per axis, so the inner
 * loops just sum products. The region is first copied to floats, which keeps rounding to the last
 * step, where the tint is applied too.
 */
#include "engine/render/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SDL.h"

namespace engine {

// Entry `at` owns the taps from first[at] up to first[at + 1]. Both sizes must be above zero.
Resampler::Taps Resampler::AxisTaps(int out, int in) {
  Taps taps;
  taps.first.reserve(static_cast<size_t>(out) + 1);
  for (int at = 0; at < out; ++at) {
    taps.first.push_back(static_cast<int>(taps.pixels.size()));
    const float centre = (at + 0.5f) * in / out - 0.5f;
    if (out >= in) {
      // Doubling 2 pixels to 4, output 1 has its centre at 0.25 and blends pixels 0 and 1 by 0.75
      // and 0.25. Output 0 falls at -0.25 and is clamped to pixel 0.
      const float from = std::clamp(centre, 0.0f, in - 1.0f);
      const int first = static_cast<int>(from);
      const float weight = from - first;
      taps.pixels.push_back(first);
      taps.weights.push_back(1 - weight);
      taps.pixels.push_back(std::min(first + 1, in - 1));
      taps.weights.push_back(weight);
      continue;
    }
    // Halving 4 pixels to 2 gives radius 2. Output 0 has its centre at 0.5 and reaches pixels -1
    // to 2, with weights 0.25, 0.75, 0.75, 0.25 before the division by their sum, 2.
    const float radius = static_cast<float>(in) / out;
    const int begin = static_cast<int>(std::ceil(centre - radius));
    const int end = static_cast<int>(std::floor(centre + radius));
    const size_t start = taps.weights.size();
    float sum = 0;
    for (int p = begin; p <= end; ++p) {
      const float weight = 1 - std::abs(static_cast<float>(p) - centre) / radius;
      if (weight <= 0)
        continue;
      // Taps beyond the edge repeat the edge pixel, so one source pixel may be listed twice.
      taps.pixels.push_back(std::clamp(p, 0, in - 1));
      taps.weights.push_back(weight);
      sum += weight;
    }
    for (size_t i = start; i < taps.weights.size(); ++i)
      taps.weights[i] /= sum;
  }
  // The closing entry lets the last output pixel read first[x + 1] as its end.
  taps.first.push_back(static_cast<int>(taps.pixels.size()));
  return taps;
}

void Resampler::Resample(const Texture& texture, const Texture::Region& r, bool opaque, int width,
                         int height, const uint8_t tint[4], std::vector<uint32_t>& out) {
  const SDL_Surface* surface = texture.Surface();
  const bool alphaOnly = texture.AlphaOnly();
  const float scale[4] = {tint[0] / 255.0f, tint[1] / 255.0f, tint[2] / 255.0f, tint[3] / 255.0f};
  // Without blending between pixels of different alpha, the colours themselves are blended.
  const bool straight = opaque || (width == r.w && height == r.h);
  const Taps across = AxisTaps(width, r.w);
  const Taps down = AxisTaps(height, r.h);
  // The region as four floats a pixel, premultiplied unless straight.
  std::vector<float> source(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
  for (int y = 0; y < r.h; ++y) {
    // Rows are stepped by the pitch, in bytes, as a surface row may be padded. The region must lie
    // inside the surface, since nothing is clamped here.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + (r.y + y) * surface->pitch;
    float* to = source.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w) * 4;
    for (int x = 0; x < r.w; ++x) {
      const int at = r.x + x;
      const float alpha = alphaOnly ? row[at] : row[at * 4 + 3];
      const float keep = straight ? 1.0f : alpha / 255.0f;
      for (int c = 0; c < 3; ++c)
        to[x * 4 + c] = (alphaOnly ? 255.0f : row[at * 4 + c]) * keep;
      to[x * 4 + 3] = alpha;
    }
  }
  // Each source row resampled across.
  std::vector<float> rows(static_cast<size_t>(width) * static_cast<size_t>(r.h) * 4);
  for (int y = 0; y < r.h; ++y) {
    const float* from = source.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w) * 4;
    float* to = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int t = across.first[x]; t < across.first[x + 1]; ++t) {
        const float* pixel = from + static_cast<size_t>(across.pixels[t]) * 4;
        for (int c = 0; c < 4; ++c)
          sum[c] += pixel[c] * across.weights[t];
      }
      std::memcpy(to + x * 4, sum, sizeof(sum));
    }
  }
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    uint32_t* to = out.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int t = down.first[y]; t < down.first[y + 1]; ++t) {
        const float* from = rows.data() + (static_cast<size_t>(down.pixels[t]) * width + x) * 4;
        for (int c = 0; c < 4; ++c)
          sum[c] += from[c] * down.weights[t];
      }
      // Undoes the premultiplying. An opaque red pixel and a clear one, blended half and half, sum
      // to red 127.5 and alpha 127.5; times 2, red is 255 again. At zero alpha the factor 1 avoids
      // a division by zero.
      const float unkeep = straight || sum[3] <= 0 ? 1.0f : 255.0f / sum[3];
      uint32_t channel[4] = {0, 0, 0, 0};
      for (int c = 0; c < 4; ++c) {
        const float value = std::clamp(c == 3 ? sum[c] : sum[c] * unkeep, 0.0f, 255.0f);
        channel[c] = static_cast<uint32_t>(std::lround(value * scale[c]));
      }
      to[x] = channel[3] << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
    }
  }
}

}  // namespace engine
