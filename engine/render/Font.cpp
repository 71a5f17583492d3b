/*
 * Opens font faces through SDL_ttf, rasterises glyphs on demand into shared atlas pages and keeps
 * each glyph's metrics and texture coordinates. A font pairs a design face, which gives advances
 * and line metrics, with a raster face at the output scale, which gives the pixels; sizes and
 * bearings are divided by the scale to return to design units. A glyph lookup first compares the
 * atlas generation with the one last seen, since pages can grow or go under stored coordinates.
 * Changing the scale or clearing the cache destroys the fonts, so pointers and glyph references
 * obtained earlier end there.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "SDL.h"
#include "SDL_ttf.h"

#include "engine/app/Context.h"
#include "engine/log/Log.h"
#include "engine/render/GlyphPages.h"
#include "engine/settings/Settings.h"

namespace engine {

// The running app's opened fonts by pixel size and boldness, the scale they rasterise at, and
// whether a missing font was reported, as a part of its context.
struct FontCache {
  std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts;
  float scale = 1;
  // Once set, sizes not yet cached give null without another attempt, until ClearCache resets it;
  // a change of scale does not.
  bool reportedMissing = false;
};

namespace {

constexpr const char* kDefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Drawn when a font is first made: what changing numbers show.
constexpr std::u32string_view kDigits = U"0123456789+-.,:/%";

// Code points end at 0x10FFFF and so fit the low 21 bits, with the page above them: page 3 and 'A'
// (65) give 3 * 2097152 + 65 = 6291521.
uint64_t Key(uint64_t page, char32_t codePoint) {
  return page << 21 | static_cast<uint64_t>(codePoint & 0x1FFFFF);
}

FontCache& Cache() {
  Context& context = Context::Running();
  return context.Make(context.fonts);
}

TTF_Font* OpenFace(const std::string& path, int size) {
  // A FIFO or a device named by a setting would block the open or stream without end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Error("font: cannot open " + path + ": " + (ec ? ec.message() : "it is no regular file"));
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font == nullptr)
    Log::Error("font: cannot open " + path + ": " + TTF_GetError());
  return font;
}

// Size 15 at scale 1.5 is 22.5 and rounds to 23; a tiny scale still gives 1.
int RasterSize(int pixelSize, float scale) {
  return std::max(1, static_cast<int>(std::lround(pixelSize * scale)));
}

// The bounding box of the pixels with any coverage; empty when there are none.
SDL_Rect Coverage(SDL_Surface* surface) {
  // The box starts inside out, so the first covered pixel sets all four edges, and maxX still at
  // -1 means nothing was covered. Expects one byte per pixel.
  int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x] == 0)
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

// None when the file cannot be opened.
Font::Faces Font::Open(const std::string& path, int pixelSize, float scale) {
  Faces faces;
  faces.design = OpenFace(path, pixelSize);
  if (faces.design == nullptr)
    return faces;
  const int rasterSize = RasterSize(pixelSize, scale);
  // At equal sizes both members are the same pointer, which Close has to check before freeing.
  faces.raster = rasterSize == pixelSize ? faces.design : OpenFace(path, rasterSize);
  // Either both faces open or neither does, so callers need only test `design`.
  if (faces.raster == nullptr) {
    TTF_CloseFont(faces.design);
    faces.design = nullptr;
  }
  return faces;
}

void Font::Close(const Faces& faces) {
  if (faces.raster != nullptr && faces.raster != faces.design)
    TTF_CloseFont(faces.raster);
  if (faces.design != nullptr)
    TTF_CloseFont(faces.design);
}

Font* Font::Get(int pixelSize, bool bold) {
  // Clamped before the lookup, so that sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = Cache().fonts.find({pixelSize, bold}); it != Cache().fonts.end())
    return it->second.get();
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    if (!Cache().reportedMissing)
      Log::Error(std::string("font: cannot start the font renderer: ") + TTF_GetError());
    Cache().reportedMissing = true;
    return nullptr;
  }
  if (Cache().reportedMissing)
    return nullptr;
  // The CJK font opens when a character first needs it: most texts never do, and each size of
  // it holds a few hundred KiB of tables.
  std::string fallbackPath = Settings::Get("font_cjk").value_or(kDefaultCjk);
  Faces primary =
      Open(Settings::Get("font_latin").value_or(kDefaultLatin), pixelSize, Cache().scale);
  if (primary.design == nullptr) {
    primary = Open(fallbackPath, pixelSize, Cache().scale);
    // The fallback file is now the primary, or has just failed to open; an empty path keeps
    // Fallback from opening it again.
    fallbackPath.clear();
  }
  if (primary.design == nullptr) {
    Cache().reportedMissing = true;
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(
      new Font(pixelSize, bold, Cache().scale, primary, std::move(fallbackPath)));
  Font* made =
      Cache().fonts.emplace(std::make_pair(pixelSize, bold), std::move(font)).first->second.get();
  for (char32_t digit : kDigits)
    made->GetGlyph(digit);
  return made;
}

uint64_t Font::NewestPage() {
  return GlyphPages::Instance().Newest();
}

std::shared_ptr<Texture> Font::PageTexture(uint64_t page) {
  return GlyphPages::Instance().PageTexture(page);
}

uint64_t Font::AtlasGeneration() {
  return GlyphPages::Instance().Generation();
}

size_t Font::AtlasBytes() {
  return GlyphPages::Instance().ByteSize();
}

void Font::SetRasterScale(float scale) {
  // Written as a negation so that NaN is refused too.
  if (scale == Cache().scale || !(scale > 0))
    return;
  Cache().scale = scale;
  // Each font fixed its scale when it was made, so fonts and pages are all dropped and made again
  // on demand. A scale of 2 means 4 times the pixels, hence the square.
  Cache().fonts.clear();
  GlyphPages::Instance().Clear();
  GlyphPages::Instance().SetAreaScale(scale * scale);
}

float Font::RasterScale() {
  return Cache().scale;
}

void Font::ClearCache() {
  Cache().fonts.clear();
  GlyphPages::Instance().Clear();
  Cache().reportedMissing = false;
}

Font::Font(int pixelSize, bool bold, float scale, Faces primary, std::string fallbackPath)
    : pixelSize_(pixelSize),
      bold_(bold),
      primary_(primary),
      fallbackPath_(std::move(fallbackPath)),
      scale_(scale) {
  // The style belongs to the face, so both need it; when they are one face, setting it twice
  // changes nothing.
  if (bold) {
    TTF_SetFontStyle(primary_.design, TTF_STYLE_BOLD);
    TTF_SetFontStyle(primary_.raster, TTF_STYLE_BOLD);
  }
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(primary_.design));
  ascent_ = static_cast<float>(TTF_FontAscent(primary_.design));
}

Font::~Font() {
  // After TTF_Quit the library behind the faces is gone, and closing them would touch freed state.
  if (TTF_WasInit() == 0)
    return;
  Close(primary_);
  Close(fallback_);
}

void Font::Sync() {
  const GlyphPages& pages = GlyphPages::Instance();
  if (generation_ == pages.Generation())
    return;
  generation_ = pages.Generation();
  // Pages grow (coordinates scale) or go (their glyphs are drawn again when asked for).
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    Glyph& glyph = it->second;
    // Spaces and glyphs that could not be drawn lie on no page, so their entries hold whatever the
    // atlas does.
    if (!glyph.drawn) {
      ++it;
      continue;
    }
    const std::shared_ptr<Texture> page = pages.PageTexture(glyph.page);
    if (!page) {
      it = glyphs_.erase(it);
      continue;
    }
    const glm::vec2 size(page->Width(), page->Height());
    const glm::vec4 box(glyph.pixels);
    // Recomputed from the pixel box, which stays put: x 64 on a page 256 wide is 0.25, and 0.125
    // once the page is 512 wide.
    glyph.uv = {box.x / size.x, box.y / size.y, (box.x + box.z) / size.x, (box.y + box.w) / size.y};
    ++it;
  }
}

// The reference points into `glyphs_` and lasts until a later Sync erases the entry or the font
// goes. A glyph asked for on page 2 but placed on 3 is stored under 3 alone, so asking for 2 again
// would draw it again.
const Glyph& Font::GetGlyph(char32_t codePoint, uint64_t page) {
  Sync();
  if (auto it = glyphs_.find(Key(page, codePoint)); it != glyphs_.end())
    return it->second;
  Glyph glyph = Rasterise(codePoint, page);
  // Placing the glyph may have grown or dropped pages, so the glyphs already held are updated
  // before the new one joins them.
  Sync();
  // A glyph that landed on a newer page is kept there; the caller moves to that page.
  return glyphs_.insert_or_assign(Key(glyph.drawn ? glyph.page : page, codePoint), glyph)
      .first->second;
}

const Font::Faces& Font::Fallback() {
  if (fallback_.design == nullptr && !fallbackPath_.empty()) {
    fallback_ = Open(fallbackPath_, pixelSize_, scale_);
    // Cleared whatever the outcome, so a missing file is not opened and logged anew for each
    // character.
    fallbackPath_.clear();  // tried once
    if (fallback_.design != nullptr && bold_) {
      TTF_SetFontStyle(fallback_.design, TTF_STYLE_BOLD);
      TTF_SetFontStyle(fallback_.raster, TTF_STYLE_BOLD);
    }
  }
  return fallback_;
}

// May open the fallback face as a side effect, when the primary lacks the character.
bool Font::Provides(char32_t codePoint) {
  if (TTF_GlyphIsProvided32(primary_.design, codePoint) != 0)
    return true;
  const Faces& fallback = Fallback();
  return fallback.design != nullptr && TTF_GlyphIsProvided32(fallback.design, codePoint) != 0;
}

// Every early return after the advance is set still gives a glyph that moves the pen, and GetGlyph
// stores it, so a failure is not retried on each use.
Glyph Font::Rasterise(char32_t codePoint, uint64_t page) {
  Glyph glyph;
  Faces faces = primary_;
  if (TTF_GlyphIsProvided32(primary_.design, codePoint) == 0) {
    if (const Faces& fallback = Fallback();
        fallback.design != nullptr && TTF_GlyphIsProvided32(fallback.design, codePoint) != 0)
      faces = fallback;
  }
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(faces.design, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
    return glyph;
  glyph.advance = static_cast<float>(advance);
  if (codePoint == U' ' || codePoint < 0x20)
    return glyph;
  TTF_Font* font = faces.raster;
  // Overwrites the extents with the raster face's, since the bearing below needs minX in raster
  // pixels; the design advance is already saved.
  if (font != faces.design &&
      TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
    return glyph;
  SDL_Surface* picture = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (picture == nullptr)
    return glyph;
  // RGBA32 fixes the byte order on any platform, so the coverage is byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(picture);
  if (rgba == nullptr)
    return glyph;
  // Only the coverage is kept: the picture is white.
  SDL_Surface* alpha =
      SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8);
  if (alpha != nullptr) {
    for (int y = 0; y < rgba->h; ++y) {
      const auto* from = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      auto* to = static_cast<uint8_t*>(alpha->pixels) + y * alpha->pitch;
      for (int x = 0; x < rgba->w; ++x)
        to[x] = from[x * 4 + 3];
    }
  }
  SDL_FreeSurface(rgba);
  if (alpha == nullptr)
    return glyph;
  const SDL_Rect box = Coverage(alpha);
  GlyphPages::Slot slot;
  // An empty picture takes no slot. The slot may name another page than the one asked for, so the
  // code below uses `slot.page`.
  if (box.w > 0 && GlyphPages::Instance().Place(page, box.w, box.h, slot)) {
    const std::shared_ptr<Texture> texture = GlyphPages::Instance().PageTexture(slot.page);
    SDL_Surface* target = texture->Surface();
    for (int y = 0; y < box.h; ++y) {
      // Copied row by row because the picture and the page have different pitches.
      std::memcpy(static_cast<uint8_t*>(target->pixels) + (slot.y + y) * target->pitch + slot.x,
                  static_cast<const uint8_t*>(alpha->pixels) + (box.y + y) * alpha->pitch + box.x,
                  static_cast<size_t>(box.w));
    }
    texture->MarkChanged({slot.x, slot.y, box.w, box.h});
    const glm::vec2 size(texture->Width(), texture->Height());
    glyph.drawn = true;
    glyph.page = slot.page;
    glyph.pixels = {slot.x, slot.y, box.w, box.h};
    glyph.uv = {slot.x / size.x, slot.y / size.y, (slot.x + box.w) / size.x,
                (slot.y + box.h) / size.y};
    // At scale 1.5 a box of 30 by 45 becomes 20 by 30. With minX -3 and box.x 0 the left bearing
    // is -3 / 1.5 = -2; with ascent 30 and box.y 6 the top lies 24 / 1.5 = 16 above the baseline.
    glyph.size = glm::vec2(static_cast<float>(box.w), static_cast<float>(box.h)) / scale_;
    // The picture's pen sits at its left edge, or further right for a glyph reaching left of it.
    glyph.bearing = glm::vec2(static_cast<float>(box.x - std::max(0, -minX)),
                              static_cast<float>(TTF_FontAscent(font) - box.y)) /
                    scale_;
  }
  SDL_FreeSurface(alpha);
  return glyph;
}

}  // namespace engine
