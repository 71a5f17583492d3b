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
// emboldened from them. Texts are shaped at the design size (advances, line height, ascent), so
// they lay out alike at every scale; glyph pictures are drawn at the raster scale. Glyphs of all
// sizes share the alpha-only glyph pages; whenever their coordinates change the atlas generation
// rises, so whoever keeps glyph coordinates must lay out again (compare AtlasGeneration). The
// digits of a font are drawn when it is first asked for, so changing numbers never wait for a
// glyph.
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
  // Output pixels per design unit that glyphs are drawn at (the picture's scale), so text is
  // sharp at the size it is shown; metrics stay those of the design size. A change empties the
  // atlas.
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
  // One face at the design size (shaping) and one at the raster size (pictures); the same face
  // when the scale is 1.
  struct Faces {
    TTF_Font* design = nullptr;
    TTF_Font* raster = nullptr;
  };

  static Faces Open(const std::string& path, int pixelSize, float scale);
  static void Close(const Faces& faces);

  Font(int pixelSize, bool bold, float scale, Faces primary, std::string fallbackPath);
  // The CJK font, opened on first use; no faces when there is none.
  const Faces& Fallback();
  Glyph Rasterise(char32_t codePoint, uint64_t page);
  // Brings cached texture coordinates up to the pages' generation.
  void Sync();

  int pixelSize_ = 0;
  bool bold_ = false;
  Faces primary_;
  Faces fallback_;
  std::string fallbackPath_;  // until the fallback is tried
  float scale_ = 1;
  float lineHeight_ = 0;
  float ascent_ = 0;
  uint64_t generation_ = 0;
  // By page and code point.
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
