/*
 * Opens a font lazily at each size asked for and paints text from it into a canvas. Open must come
 * first: it settles which file is used and whether bold is synthesised, and At then relies on both
 * for each new size. Draw turns rendered text into a coverage mask, finds the box of its visible
 * ink and places that box by its centre.
 */
#include "Typeface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"

Typeface::Typeface(std::string regularPath) : path_(std::move(regularPath)) {}

Typeface::~Typeface() {
  // The fonts must be closed before TTF_Quit, so a Typeface has to be destroyed before then.
  for (auto& [size, font] : fonts_)
    TTF_CloseFont(font);
}

bool Typeface::Open(std::string& error) {
  std::filesystem::path bold = path_;
  bold.replace_filename(bold.stem().string() + "-Bold" + bold.extension().string());
  if (std::filesystem::exists(bold)) {
    path_ = bold.string();
  } else {
    synthesiseBold_ = true;
  }
  // This trial open also fills the cache, which gives Family a font to ask.
  if (At(32) == nullptr) {
    error = "cannot open the font " + path_ + ": " + TTF_GetError();
    return false;
  }
  return true;
}

TTF_Font* Typeface::At(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end())
    return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (font != nullptr && synthesiseBold_)
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // A failed open is not cached, so the next call for that size tries again.
  if (font != nullptr)
    fonts_[pixelSize] = font;
  return font;
}

std::string Typeface::Family() {
  TTF_Font* font = fonts_.empty() ? nullptr : fonts_.begin()->second;
  const char* family = font != nullptr ? TTF_FontFaceFamilyName(font) : nullptr;
  return family != nullptr ? family : "";
}

void Typeface::Draw(Canvas& canvas, const std::string& text, int pixelSize, glm::vec2 centre,
                    glm::vec4 colour) {
  TTF_Font* font = At(pixelSize);
  if (font == nullptr)
    return;
  // White is only a carrier: the alpha alone is read below, and the colour is applied by FillMask.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr)
    return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr)
    return;
  const int w = rgba->w, h = rgba->h;
  std::vector<float> mask(static_cast<size_t>(w * h));
  int minX = w, minY = h, maxX = -1, maxY = -1;
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < w; ++x) {
      const unsigned char a = row[x * 4 + 3];
      mask[static_cast<size_t>(y * w + x)] = static_cast<float>(a) / 255.0f;
      // Faint fringe pixels stay in the mask but do not widen the ink box, so they cannot shift
      // the centring.
      if (a > 24) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (maxX < 0)
    return;
  // The + 1 counts the last pixel's far edge: ink in columns 3 to 8 spans 3 to 9, with its middle
  // at 6.
  const glm::vec2 ink(static_cast<float>(minX + maxX + 1) * 0.5f,
                      static_cast<float>(minY + maxY + 1) * 0.5f);
  const glm::ivec2 at(static_cast<int>(std::lround(centre.x - ink.x)),
                      static_cast<int>(std::lround(centre.y - ink.y)));
  canvas.FillMask(mask, w, at, colour);
}
