// Text sharpness of a screenshot: on a band of rows holding light text on a flat background
// (the guide board's bottom labels), the pixels between the two colours (grey edge) per pixel of
// the text's own colour (solid). A crisp picture has few edge pixels per solid one; a resampled
// one smears every stroke. Usage: bench_sharpness FILE.png TOP BOTTOM, the band as fractions of
// the picture's height (the letterbox left and right is skipped: it is the background's colour
// only where the game paints it so).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "SDL.h"
#include "SDL_image.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_sharpness FILE.png TOP BOTTOM\n");
    return 2;
  }
  SDL_Surface* read = IMG_Load(argv[1]);
  SDL_Surface* image =
      read != nullptr ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (image == nullptr) {
    std::fprintf(stderr, "bench_sharpness: cannot read %s\n", argv[1]);
    return 1;
  }
  // The shown picture: the canvas's shape, centred.
  const int shownWidth = std::min(image->w, image->h * 720 / 1280);
  const int left = (image->w - shownWidth) / 2;
  const int top = static_cast<int>(std::atof(argv[2]) * image->h);
  const int bottom = static_cast<int>(std::atof(argv[3]) * image->h);
  const auto luma = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * 4;
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  };
  std::map<int, int> counts;
  double brightest = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < left + shownWidth; ++x) {
      const double l = luma(x, y);
      ++counts[static_cast<int>(l)];
      brightest = std::max(brightest, l);
    }
  }
  const double background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  long solid = 0, edge = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < left + shownWidth; ++x) {
      const double t = (luma(x, y) - background) / std::max(1.0, brightest - background);
      solid += t >= 0.9;
      edge += t > 0.1 && t < 0.9;
    }
  }
  std::printf("%.2f grey edge / solid pixels (%ld / %ld)\n",
              solid > 0 ? static_cast<double>(edge) / solid : 0.0, edge, solid);
  SDL_FreeSurface(read);
  SDL_FreeSurface(image);
  return 0;
}
