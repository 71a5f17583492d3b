#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// A region of a texture at another size with a colour multiplied in, sampled once: bilinearly
// (pixel centres onto pixel centres) where it grows, and where it shrinks with a tent as wide as
// the source pixels one output pixel covers, so nothing is skipped. Between pixels of different
// alpha it blends in premultiplied alpha: a transparent pixel lends no colour to its neighbour.
class Resampler {
 public:
  // Writes `width` x `height` pixels into `out` as ARGB8888 words (alpha in the top byte).
  // `opaque`: every pixel of the region has alpha 255.
  static void Resample(const Texture& texture, const Texture::Region& region, bool opaque,
                       int width, int height, const uint8_t tint[4], std::vector<uint32_t>& out);

  // The source pixels one output pixel of an axis blends, and their weights (summing to 1).
  struct Taps {
    std::vector<int> first;   // index into `pixels` and `weights` of each output pixel's taps
    std::vector<int> pixels;  // source pixels, from 0
    std::vector<float> weights;
  };
  static Taps AxisTaps(int out, int in);
};

}  // namespace engine
