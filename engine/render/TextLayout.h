#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Node.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

struct TextSettings {
  int fontSize = 28;
  bool bold = false;
  glm::vec4 color{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Whether <color=...>...</color> is read as mark-up (else it is shown as it stands).
  bool richText = true;
  // Break lines at the rectangle's width (at spaces, or between CJK characters).
  bool wrap = true;
  // Hide the lines that do not fit the rectangle's height entirely.
  bool truncate = false;
  float lineSpacing = 1.0f;
};

// One code point of the shown text (mark-up removed), placed in the rectangle's units (y up).
struct PlacedChar {
  char32_t codePoint = 0;
  glm::vec4 color{1.0f};
  bool drawn = false;  // false for blanks, line breaks, hidden lines and missing glyphs
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec4 uv{0.0f};  // left, top, right, bottom on the layout's glyph page
};

struct TextLayoutResult {
  std::vector<PlacedChar> chars;
  // Width of the longest line without wrapping; height of the lines as wrapped.
  float preferredWidth = 0;
  float preferredHeight = 0;
  int lineCount = 0;
  // The glyph page every drawn character comes from.
  std::shared_ptr<Texture> page;
};

// Lays out a text of one font size in a rectangle.
class TextLayout {
 public:
  // The shown text of `text` and the colour of each of its code points.
  static void ParseMarkup(std::string_view text, bool richText, glm::vec4 baseColor,
                          std::u32string& shown, std::vector<glm::vec4>& colors);
  // Places every code point; without a usable font every one is undrawn and the sizes are 0.
  static void Layout(std::string_view text, const TextSettings& settings, const Rect& rect,
                     TextLayoutResult& out);

  static std::u32string DecodeUtf8(std::string_view text);
  static std::string EncodeUtf8(std::u32string_view text);
};

}  // namespace engine
