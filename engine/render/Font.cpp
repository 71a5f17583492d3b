#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "SDL.h"
#include "SDL_ttf.h"

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;
constexpr const char* kDefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Shelf packing into one RGBA texture.
struct GlyphAtlas {
  std::shared_ptr<Texture> texture;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  uint64_t generation = 1;

  void Clear() {
    if (texture) {
      SDL_FillRect(texture->Surface(), nullptr, 0);
      texture->MarkChanged();
    }
    shelfX = shelfY = shelfHeight = 0;
    ++generation;
  }

  // Top-left corner of a free w x h area; false when the atlas is full.
  bool Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize)
      return false;
    if (shelfX + w + kPadding > kAtlasSize) {
      shelfY += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    if (shelfY + h + kPadding > kAtlasSize)
      return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);
    return true;
  }
};

GlyphAtlas& Atlas() {
  static GlyphAtlas atlas;
  if (!atlas.texture)
    atlas.texture = Texture::Create(kAtlasSize, kAtlasSize);
  return atlas;
}

// By pixel size and boldness.
std::map<std::pair<int, bool>, std::unique_ptr<Font>>& Fonts() {
  static std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts;
  return fonts;
}

float& Scale() {
  static float scale = 1;
  return scale;
}

bool& ReportedMissing() {
  static bool reported = false;
  return reported;
}

TTF_Font* Open(const std::string& path, int size) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font == nullptr)
    Log::Error("font: cannot open " + path + ": " + TTF_GetError());
  return font;
}

// The bounding box of the pixels with any coverage; empty when there are none.
SDL_Rect Coverage(SDL_Surface* surface) {
  int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] == 0)
        continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  SDL_UnlockSurface(surface);
  if (maxX < 0)
    return {0, 0, 0, 0};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

Font* Font::Get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = Fonts().find({pixelSize, bold}); it != Fonts().end())
    return it->second.get();
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    if (!ReportedMissing())
      Log::Error(std::string("font: cannot start the font renderer: ") + TTF_GetError());
    ReportedMissing() = true;
    return nullptr;
  }
  if (ReportedMissing())
    return nullptr;
  const int rasterSize = std::max(1, static_cast<int>(std::lround(pixelSize * Scale())));
  TTF_Font* primary = Open(Settings::Get("font_latin").value_or(kDefaultLatin), rasterSize);
  TTF_Font* fallback = Open(Settings::Get("font_cjk").value_or(kDefaultCjk), rasterSize);
  if (primary == nullptr && fallback == nullptr) {
    ReportedMissing() = true;
    return nullptr;
  }
  if (primary == nullptr)
    std::swap(primary, fallback);
  auto font = std::unique_ptr<Font>(new Font(pixelSize, bold, Scale(), primary, fallback));
  return Fonts().emplace(std::make_pair(pixelSize, bold), std::move(font)).first->second.get();
}

const std::shared_ptr<Texture>& Font::AtlasTexture() {
  return Atlas().texture;
}

uint64_t Font::AtlasGeneration() {
  return Atlas().generation;
}

void Font::SetRasterScale(float scale) {
  if (scale == Scale() || !(scale > 0))
    return;
  Scale() = scale;
  Fonts().clear();
  Atlas().Clear();
}

float Font::RasterScale() {
  return Scale();
}

void Font::ClearCache() {
  Fonts().clear();
  Atlas().Clear();
  ReportedMissing() = false;
}

Font::Font(int pixelSize, bool bold, float scale, TTF_Font* primary, TTF_Font* fallback)
    : pixelSize_(pixelSize), primary_(primary), fallback_(fallback), scale_(scale) {
  if (bold) {
    TTF_SetFontStyle(primary_, TTF_STYLE_BOLD);
    if (fallback_ != nullptr)
      TTF_SetFontStyle(fallback_, TTF_STYLE_BOLD);
  }
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(primary_)) / scale_;
  ascent_ = static_cast<float>(TTF_FontAscent(primary_)) / scale_;
}

Font::~Font() {
  if (TTF_WasInit() == 0)
    return;
  TTF_CloseFont(primary_);
  if (fallback_ != nullptr)
    TTF_CloseFont(fallback_);
}

const Glyph& Font::GetGlyph(char32_t codePoint) {
  if (generation_ != Atlas().generation) {
    glyphs_.clear();
    generation_ = Atlas().generation;
  }
  if (auto it = glyphs_.find(codePoint); it != glyphs_.end())
    return it->second;
  return glyphs_.emplace(codePoint, Rasterise(codePoint)).first->second;
}

Glyph Font::Rasterise(char32_t codePoint) {
  Glyph glyph;
  TTF_Font* font = primary_;
  if (TTF_GlyphIsProvided32(primary_, codePoint) == 0 && fallback_ != nullptr &&
      TTF_GlyphIsProvided32(fallback_, codePoint) != 0) {
    font = fallback_;
  }
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
    return glyph;
  glyph.advance = static_cast<float>(advance) / scale_;
  if (codePoint == U' ' || codePoint < 0x20)
    return glyph;
  SDL_Surface* picture = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (picture == nullptr)
    return glyph;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(picture);
  if (rgba == nullptr)
    return glyph;
  const SDL_Rect box = Coverage(rgba);
  GlyphAtlas& atlas = Atlas();
  int x = 0, y = 0;
  if (box.w > 0 && !atlas.Place(box.w, box.h, x, y)) {
    // Full: start over. Layouts see the new generation and ask again.
    atlas.Clear();
    glyphs_.clear();
    generation_ = atlas.generation;
    if (!atlas.Place(box.w, box.h, x, y)) {
      SDL_FreeSurface(rgba);
      return glyph;
    }
  }
  if (box.w > 0) {
    SDL_Rect source = box;
    SDL_Rect target{x, y, box.w, box.h};
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, &source, atlas.texture->Surface(), &target);
    atlas.texture->MarkChanged();
    const float size = static_cast<float>(kAtlasSize);
    glyph.drawn = true;
    glyph.uv = {x / size, y / size, (x + box.w) / size, (y + box.h) / size};
    glyph.size = glm::vec2(static_cast<float>(box.w), static_cast<float>(box.h)) / scale_;
    // The picture's pen sits at its left edge, or further right for a glyph reaching left of it.
    glyph.bearing = glm::vec2(static_cast<float>(box.x - std::max(0, -minX)),
                              static_cast<float>(TTF_FontAscent(font) - box.y)) /
                    scale_;
  }
  SDL_FreeSurface(rgba);
  return glyph;
}

}  // namespace engine
