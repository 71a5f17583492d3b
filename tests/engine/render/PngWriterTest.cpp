/*
 * Writes a small picture as PNG, loads it again with SDL_image and compares the pixels, for a
 * plain write, for a source in another channel order and for an opaque write. The last step shows
 * that a failed write returns false and fills in the error text.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "SDL.h"
#include "SDL_image.h"
#include "support/TempDir.h"

namespace {

TEST(PngWriterTest, APictureReadsBackPixelForPixel) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 5, 32, SDL_PIXELFORMAT_RGBA32);
  auto* pixels = static_cast<uint8_t*>(picture->pixels);
  // Gives the bytes varied values, alpha included, so swapped channels or a lost alpha would be
  // noticed: byte 3, the first pixel's alpha, is 3 * 37 + 0 = 111.
  for (int i = 0; i < picture->pitch * picture->h; ++i)
    pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
  test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "shot.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(picture, file, error)) << error;
  // The same pixels in the window picture's order are written alike.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  const std::filesystem::path argbFile = dir.Path() / "argb.png";
  ASSERT_TRUE(engine::WritePng(argb, argbFile, error)) << error;
  SDL_FreeSurface(argb);
  EXPECT_EQ(test::ReadFile(argbFile), test::ReadFile(file));
  // Written opaque, as a screenshot is, the colours stay and every alpha is 255.
  const std::filesystem::path opaqueFile = dir.Path() / "opaque.png";
  ASSERT_TRUE(engine::WritePng(picture, opaqueFile, error, true)) << error;
  SDL_Surface* opaque = IMG_Load(opaqueFile.c_str());
  ASSERT_NE(opaque, nullptr) << IMG_GetError();
  SDL_Surface* opaqueRgba = SDL_ConvertSurfaceFormat(opaque, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* opaquePixels = static_cast<const uint8_t*>(opaqueRgba->pixels);
  EXPECT_EQ(opaquePixels[0], pixels[0]);
  EXPECT_EQ(opaquePixels[3], 255);
  // Byte 7 of the second row is the alpha of its second pixel (4 + 3).
  EXPECT_EQ(opaquePixels[opaqueRgba->pitch + 7], 255);
  SDL_FreeSurface(opaqueRgba);
  SDL_FreeSurface(opaque);

  SDL_Surface* read = IMG_Load(file.c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_EQ(rgba->w, 37);
  ASSERT_EQ(rgba->h, 5);
  for (int y = 0; y < 5; ++y) {
    // Rows are compared one by one because the two surfaces may differ in pitch; only the 37 * 4 =
    // 148 bytes of real pixels count.
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                          pixels + y * picture->pitch, 37 * 4),
              0)
        << "row " << y;
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(read);

  // The folder "missing" was never made, so the file cannot be created there.
  EXPECT_FALSE(engine::WritePng(picture, dir.Path() / "missing" / "shot.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  SDL_FreeSurface(picture);
}

}  // namespace
