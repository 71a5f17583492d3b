#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One rasterised character on a glyph page.
struct Glyph {
  bool drawn = false;    // false for blanks (spaces) and characters no font can draw
  uint64_t page = 0;     // the page it is drawn on (see GlyphPages), when drawn
  glm::ivec4 pixels{0};  // x, y, w, h on the page
  glm::vec4 uv{0.0f};    // left, top, right, bottom on the page
  glm::vec2 size{0.0f};
  // Offset of the picture's top-left corner from the pen on the baseline (y up).
  glm::vec2 bearing{0.0f};
  float advance = 0;
};

// The interface font at one pixel size, regular or bold: the Latin font (setting "font_latin")
// with the CJK font (setting "font_cjk") for every character the first one lacks; bold is
// emboldened from them. Glyphs of all sizes share the alpha-only glyph pages; whenever their
// coordinates change the atlas generation rises, so whoever keeps glyph coordinates must lay out
// again (compare AtlasGeneration). The digits of a font are drawn when it is first asked for, so
// changing numbers never wait for a glyph.
class Font {
 public:
  // nullptr when no font file can be opened (logged once).
  static Font* Get(int pixelSize, bool bold = false);
  // The page that new layouts start on, and its texture.
  static uint64_t NewestPage();
  static std::shared_ptr<Texture> PageTexture(uint64_t page);
  static std::shared_ptr<Texture> AtlasTexture() { return PageTexture(NewestPage()); }
  static uint64_t AtlasGeneration();
  // Bytes of glyph pixels in main memory (one a pixel; a display copy is four a pixel).
  static size_t AtlasBytes();
  // Screen pixels per design unit that glyphs are drawn at (a window's scale), so text stays
  // sharp on a scaled canvas; metrics stay in design units. A change empties the atlas.
  static void SetRasterScale(float scale);
  static float RasterScale();
  // Closes the fonts and empties the atlas (tests that change the settings).
  static void ClearCache();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int PixelSize() const { return pixelSize_; }
  // Distance between baselines of two lines.
  float LineHeight() const { return lineHeight_; }
  float Ascent() const { return ascent_; }
  // The glyph on page `page` when it can be drawn there; on a newer page when that one is full
  // (a layout then starts again on that page, so one text draws from one page).
  const Glyph& GetGlyph(char32_t codePoint, uint64_t page);
  const Glyph& GetGlyph(char32_t codePoint) { return GetGlyph(codePoint, NewestPage()); }
  // Whether the Latin or the CJK font has the character (else it shows as the Latin font's box).
  bool Provides(char32_t codePoint);

 private:
  Font(int pixelSize, bool bold, float scale, TTF_Font* primary, std::string fallbackPath);
  // The CJK font, opened on first use; nullptr when there is none.
  TTF_Font* Fallback();
  Glyph Rasterise(char32_t codePoint, uint64_t page);
  // Brings cached texture coordinates up to the pages' generation.
  void Sync();

  int pixelSize_ = 0;
  bool bold_ = false;
  TTF_Font* primary_ = nullptr;
  TTF_Font* fallback_ = nullptr;
  std::string fallbackPath_;  // until the fallback is tried
  float scale_ = 1;
  float lineHeight_ = 0;
  float ascent_ = 0;
  uint64_t generation_ = 0;
  // By page and code point.
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
