#pragma once

#include <map>
#include <string>
#include <string_view>

enum class ColorType : int {
  Green = 0,
  Pink = 1,
  Orange = 2,
  Red = 3,
  Purple = 4,
  Yellow = 5,
  Indigo = 6,
  Blue = 7,
};

// The eight named colours of diagnostic and interface texts, and the colour mark-up around a
// text, shared by the node helpers and the debug print.
class ColorMarkup {
 public:
  // Each ColorType's colour string.
  static const std::map<ColorType, std::string> colors;

  // "<color=COLOR>TEXT</color>"
  static std::string Tag(std::string_view str, std::string_view colorStr) {
    return "<color=" + std::string(colorStr) + ">" + std::string(str) + "</color>";
  }
  static std::string Tag(std::string_view str, ColorType color) {
    return Tag(str, colors.at(color));
  }
};
