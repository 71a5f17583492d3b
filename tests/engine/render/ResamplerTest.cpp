/*
 * Resamples one-row textures and compares the output pixels with values worked out by hand. Row
 * builds the source, Resample runs the engine's function and unpacks its packed output, and the
 * tests then cover copying with a tint, growing, shrinking and transparent neighbours.
 */
#include "engine/render/Resampler.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "SDL.h"

namespace {

using Pixel = std::array<uint8_t, 4>;  // R, G, B, A

// A texture of one row.
std::shared_ptr<engine::Texture> Row(const std::vector<Pixel>& pixels) {
  // With a single row the pitch plays no part, so the pixels can be written one after another.
  std::shared_ptr<engine::Texture> texture =
      engine::Texture::Create(static_cast<int>(pixels.size()), 1);
  auto* bytes = static_cast<uint8_t*>(texture->Surface()->pixels);
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c)
      bytes[i * 4 + c] = pixels[i][c];
  }
  return texture;
}

// The packed value holds alpha in the top byte, then red, green and blue; it is put back into the
// R, G, B, A order of Pixel.
Pixel Unpack(uint32_t argb) {
  return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
          static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
}

std::vector<Pixel> Resample(const std::vector<Pixel>& row, int width, bool opaque,
                            Pixel tint = {255, 255, 255, 255}) {
  std::vector<uint32_t> out;
  engine::Resampler::Resample(*Row(row), {0, 0, static_cast<int>(row.size()), 1}, opaque, width, 1,
                              tint.data(), out);
  std::vector<Pixel> pixels;
  for (uint32_t p : out)
    pixels.push_back(Unpack(p));
  return pixels;
}

const Pixel kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(ResamplerTest, AtItsOwnSizeTheRegionIsCopiedWithTheTintMultipliedIn) {
  // The tint scales each channel by tint / 255: green 100 * 128 / 255 is about 50, and white's
  // green becomes 128.
  EXPECT_EQ(Resample({{200, 100, 50, 128}, kWhite}, 2, false, {255, 128, 255, 255}),
            (std::vector<Pixel>{{200, 50, 50, 128}, {255, 128, 255, 255}}));
}

// Growing, each output pixel's centre blends the two source pixels around it; shrinking, every
// source pixel an output pixel covers counts, none is skipped.
TEST(ResamplerTest, GrowingBlendsNeighboursAndShrinkingAveragesEveryPixel) {
  // Output centres fall at source positions -0.25, 0.25, 0.75 and 1.25. The outer two are held at
  // the end pixels, the inner two take 0.25 * 255 = 64 and 0.75 * 255 = 191 after rounding.
  EXPECT_EQ(Resample({kBlack, kWhite}, 4, true),
            (std::vector<Pixel>{kBlack, {64, 64, 64, 255}, {191, 191, 191, 255}, kWhite}));
  EXPECT_EQ(Resample({kBlack, kBlack, kWhite, kWhite}, 1, true),
            (std::vector<Pixel>{{128, 128, 128, 255}}));
  EXPECT_EQ(Resample({kBlack, kWhite, kBlack, kWhite}, 1, true),
            (std::vector<Pixel>{{128, 128, 128, 255}}))
      << "a fine pattern averages to grey, not to one of its pixels";
}

TEST(ResamplerTest, ATransparentNeighbourLendsNoColour) {
  const std::vector<Pixel> grown = Resample({{255, 0, 0, 255}, {0, 0, 0, 0}}, 4, false);
  ASSERT_EQ(grown.size(), 4u);
  // Colour is weighted by alpha, so the clear pixel's black adds nothing and red stays 255. Only
  // alpha falls, to 0.75 * 255 = 191 and then 0.25 * 255 = 64.
  EXPECT_EQ(grown[1], (Pixel{255, 0, 0, 191}));
  EXPECT_EQ(grown[2], (Pixel{255, 0, 0, 64})) << "red fading out, not darkening";
}

}  // namespace
