#include "engine/render/PictureScaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SDL.h"

#include "engine/render/Picture.h"

namespace {

using engine::PictureScaler;
using engine::PixelRect;

struct Surfaces {
  Surfaces(int w, int h)
      : picture(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32)),
        window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        reference(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) {}
  ~Surfaces() {
    SDL_FreeSurface(picture);
    SDL_FreeSurface(window);
    SDL_FreeSurface(reference);
  }
  void Paint(const PixelRect& r, uint8_t red, uint8_t green, uint8_t blue) const {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_FillRect(picture, &rect, SDL_MapRGBA(picture->format, red, green, blue, 255));
  }
  SDL_Surface* picture;
  SDL_Surface* window;
  SDL_Surface* reference;
};

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch +
                                            x * 4);
}

// The first window pixel where the two differ, or "".
std::string FirstDifference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      if (Pixel(a, x, y) != Pixel(b, x, y))
        return std::string("(")
            .append(std::to_string(x))
            .append(", ")
            .append(std::to_string(y))
            .append(")");
    }
  }
  return "";
}

const SDL_Point kSizes[] = {{729, 1296}, {547, 972}, {1000, 700}, {720, 1280}};

TEST(PictureScalerTest, ScalingWhatChangedGivesThePixelsOfScalingItAll) {
  const PixelRect kChanges[] = {
      {0, 0, 1, 1}, {719, 1279, 1, 1}, {100, 200, 37, 3}, {0, 640, 720, 1}, {355, 0, 1, 1280}};
  for (const SDL_Point size : kSizes) {
    for (const PixelRect& change : kChanges) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", change at " +
                   std::to_string(change.x) + "," + std::to_string(change.y));
      Surfaces s(size.x, size.y);
      PictureScaler scaler;
      scaler.Resize(size.x, size.y);
      s.Paint({0, 0, 720, 1280}, 40, 50, 60);
      s.Paint({300, 300, 200, 200}, 200, 100, 0);
      scaler.ScaleAll(*s.picture, *s.window);
      s.Paint(change, 250, 250, 250);
      scaler.ScaleAll(*s.picture, *s.reference);
      const PixelRect written = scaler.Scale(*s.picture, *s.window, change);
      EXPECT_TRUE(scaler.Shown().Contains(written));
      EXPECT_EQ(FirstDifference(s.window, s.reference), "");
    }
  }
}

// Neighbouring pieces of one colour (as a panel's slices) meet without a line at any size: a
// window pixel whose picture neighbourhood is one colour is that colour; the bars are the game's
// background, so the picture has no visible edge.
TEST(PictureScalerTest, FlatRegionsStayFlatAndTheBarsTheBackgroundAtEverySize) {
  for (const SDL_Point size : kSizes) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Surfaces s(size.x, size.y);
    s.Paint({0, 0, 720, 1280}, 28, 32, 48);
    for (int x = 0; x < 720; x += 24)
      s.Paint({x, 100, 24, 300}, 90, 100, 130);
    PictureScaler scaler;
    scaler.Resize(size.x, size.y);
    scaler.ScaleAll(*s.picture, *s.window);
    const PixelRect shown = scaler.Shown();
    EXPECT_LE(std::abs(shown.w * 1280 - shown.h * 720), 1280) << "the canvas keeps its shape";
    const uint32_t background = SDL_MapRGB(s.window->format, 28, 32, 48);
    const uint32_t panel = SDL_MapRGB(s.window->format, 90, 100, 130);
    int wrong = 0;
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const uint32_t at = Pixel(s.window, x, y);
        if (!shown.Contains({x, y, 1, 1})) {
          wrong += at != SDL_MapRGB(s.window->format, engine::kBackgroundColor.r,
                                    engine::kBackgroundColor.g, engine::kBackgroundColor.b);
          continue;
        }
        const glm::vec2 c = scaler.ToCanvas({x + 0.5f, y + 0.5f});
        const bool inPanel = c.y > 101 && c.y < 399;
        const bool outside = c.y < 99 || c.y > 401;
        if (inPanel)
          wrong += at != panel;
        else if (outside)
          wrong += at != background;
      }
    }
    EXPECT_EQ(wrong, 0);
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
  const glm::vec2 far =
      scaler.ToCanvas({static_cast<float>(shown.Right()), static_cast<float>(shown.Bottom())});
  EXPECT_NEAR(far.x, 720, 1e-3);
  EXPECT_NEAR(far.y, 1280, 1e-3);
}

}  // namespace
