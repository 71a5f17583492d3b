/*
 * Checks that a picture lands at the right place in a window of another shape, and that window
 * points map back onto the canvas. Each test calls Resize on a PictureScaler first, since the
 * shown rectangle, the copying and the point mapping are all asked for that window size. The test
 * picture's colours encode their own position, so a shifted or stretched copy shows up as wrong
 * pixels.
 */
#include "engine/render/PictureScaler.h"

#include <gtest/gtest.h>

#include <string>

#include "SDL.h"

#include "engine/app/Context.h"
#include "engine/render/Background.h"
#include "engine/render/Picture.h"

namespace {

using engine::PictureScaler;
using engine::PixelRect;

// Rows are stepped by pitch, which may be wider than the pixels. The result is the raw value in
// the surface's own format, so compare it with SDL_MapRGB of that same format. The surface must
// have 4-byte pixels and the point must lie inside it.
uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch +
                                            x * 4);
}

// The picture is the shown rectangle's size: showing it copies its pixels into their place
// through the letterbox, whatever the window's pixel format, and nothing outside the rectangle
// asked for; the bars are the background the game gave.
TEST(PictureScalerTest, ShowingCopiesThePicturesPixelsIntoTheirPlace) {
  engine::Context context;
  engine::CurrentContext current(context);
  engine::SetBackground(context, {28, 32, 48});
  // 729 x 1296 has the 720 x 1280 canvas's own ratio (1.0125 times both sides), 1000 x 700 leaves
  // room at the sides and 600 x 1400 above and below.
  for (const auto& [width, height] : {std::pair{729, 1296}, {1000, 700}, {600, 1400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    PictureScaler scaler;
    scaler.Resize(width, height);
    const PixelRect shown = scaler.Shown();
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* window =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < shown.h; ++y) {
      for (int x = 0; x < shown.w; ++x) {
        const SDL_Rect dot{x, y, 1, 1};
        SDL_FillRect(picture, &dot, SDL_MapRGBA(picture->format, x % 256, y % 256, 7, 255));
      }
    }
    // A colour found neither in the picture (its blue is 7) nor in the bars, so an untouched pixel
    // can be told apart.
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 1, 2, 3));
    const PixelRect part{10, 20, 30, 40};
    EXPECT_EQ(scaler.Show(*picture, *window, part),
              (PixelRect{shown.x + 10, shown.y + 20, 30, 40}));
    EXPECT_EQ(Pixel(window, shown.x + 12, shown.y + 25), SDL_MapRGB(window->format, 12, 25, 7));
    EXPECT_EQ(Pixel(window, shown.x + 9, shown.y + 25), SDL_MapRGB(window->format, 1, 2, 3))
        << "only the part asked for";
    scaler.ShowAll(*picture, *window);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= shown.x && x < shown.Right() && y >= shown.y && y < shown.Bottom();
        const int px = x - shown.x, py = y - shown.y;
        const uint32_t expected = inside ? SDL_MapRGB(window->format, px % 256, py % 256, 7)
                                         : SDL_MapRGB(window->format, 28, 32, 48);
        // RGB888 has an unused top byte, so only the 24 colour bits are compared.
        wrong += (Pixel(window, x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
      }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(window);
  }
}

TEST(PictureScalerTest, WindowPointsMapToTheCanvasThroughTheLetterbox) {
  PictureScaler scaler;
  scaler.Resize(1000, 700);
  const PixelRect shown = scaler.Shown();
  EXPECT_EQ(shown.h, 700);
  EXPECT_EQ(shown.x, (1000 - shown.w) / 2);
  const glm::vec2 corner = scaler.ToCanvas({static_cast<float>(shown.x), 0});
  EXPECT_NEAR(corner.x, 0, 1e-3);
  EXPECT_NEAR(corner.y, 0, 1e-3);
  // Right() and Bottom() are one past the last shown pixel, which is why they map to the full
  // canvas size.
  const glm::vec2 far =
      scaler.ToCanvas({static_cast<float>(shown.Right()), static_cast<float>(shown.Bottom())});
  EXPECT_NEAR(far.x, 720, 1e-3);
  EXPECT_NEAR(far.y, 1280, 1e-3);
}

}  // namespace
