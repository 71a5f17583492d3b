#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One rasterised character in the glyph atlas.
struct Glyph {
  bool drawn = false;  // false for blanks (spaces) and characters no font can draw
  glm::vec4 uv{0.0f};  // left, top, right, bottom in the atlas
  glm::vec2 size{0.0f};
  // Offset of the picture's top-left corner from the pen on the baseline (y up).
  glm::vec2 bearing{0.0f};
  float advance = 0;
};

// The interface font at one pixel size, regular or bold: the Latin font (setting "font_latin")
// with the CJK font (setting "font_cjk") for every character the first one lacks; bold is
// emboldened from them. Glyphs of all sizes share
// one atlas texture; when it is full it is cleared and its generation rises, so whoever keeps
// glyph coordinates must lay out again (compare AtlasGeneration).
class Font {
 public:
  // nullptr when no font file can be opened (logged once).
  static Font* Get(int pixelSize, bool bold = false);
  static const std::shared_ptr<Texture>& AtlasTexture();
  static uint64_t AtlasGeneration();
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
  const Glyph& GetGlyph(char32_t codePoint);

 private:
  Font(int pixelSize, bool bold, float scale, TTF_Font* primary, TTF_Font* fallback);
  Glyph Rasterise(char32_t codePoint);

  int pixelSize_ = 0;
  TTF_Font* primary_ = nullptr;
  TTF_Font* fallback_ = nullptr;
  float scale_ = 1;
  float lineHeight_ = 0;
  float ascent_ = 0;
  uint64_t generation_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace engine
