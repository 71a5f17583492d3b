#pragma once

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
  static constexpr std::string_view ColorOf(ColorType color) {
    switch (color) {
      case ColorType::Green:
        return "#04FF10FF";
      case ColorType::Pink:
        return "#FF04C4FF";
      case ColorType::Orange:
        return "#FFA500";
      case ColorType::Red:
        return "#FF0000";
      case ColorType::Purple:
        return "purple";
      case ColorType::Yellow:
        return "yellow";
      case ColorType::Indigo:
        return "#00DFFF";
      case ColorType::Blue:
        return "blue";
    }
    return "white";
  }

  // "<color=COLOR>TEXT</color>"
  static std::string Tag(std::string_view str, std::string_view colorStr) {
    return "<color=" + std::string(colorStr) + ">" + std::string(str) + "</color>";
  }
  static std::string Tag(std::string_view str, ColorType color) { return Tag(str, ColorOf(color)); }
};
