/*
 * Turns colour text into a vector of four channels from 0 to 1. Both routes, hex digits and the
 * name table, first produce one 0xRRGGBBAA number, which FromRgba splits and divides by 255. The
 * output is written only once the whole text has matched.
 */
#include "engine/render/HtmlColor.h"

#include <array>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

constexpr std::array<std::pair<std::string_view, uint32_t>, 23> kNames = {{
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},
    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
    {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},      {"fuchsia", 0xFF00FFFF},
    {"white", 0xFFFFFFFF},    {"silver", 0xC0C0C0FF},    {"grey", 0x808080FF},
    {"gray", 0x808080FF},     {"black", 0x000000FF},     {"orange", 0xFFA500FF},
    {"brown", 0xA52A2AFF},    {"maroon", 0x800000FF},    {"green", 0x008000FF},
    {"olive", 0x808000FF},    {"navy", 0x000080FF},      {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},     {"magenta", 0xFF00FFFF},
}};

glm::vec4 FromRgba(uint32_t rgba) {
  return glm::vec4((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF) /
         255.0f;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, glm::vec4& out) {
  if (!text.empty() && text[0] == '#') {
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    // Any other digit count is refused here, so the shifts below never push more than 32 bits into
    // the value.
    if (n != 3 && n != 4 && n != 6 && n != 8)
      return false;
    uint32_t value = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0)
        return false;
      // For #F80 the value runs 0xF, 0xFF, 0xFF8, 0xFF88, 0xFF880, 0xFF8800.
      value = value << 4 | static_cast<uint32_t>(d);
      // Short forms repeat each digit: #F80 is #FF8800.
      if (n <= 4)
        value = value << 4 | static_cast<uint32_t>(d);
    }
    // Forms without alpha become opaque: 0xFF8800 turns into 0xFF8800FF.
    if (n == 3 || n == 6)
      value = value << 8 | 0xFF;
    out = FromRgba(value);
    return true;
  }
  for (const auto& [name, rgba] : kNames) {
    if (name.size() != text.size())
      continue;
    // Only the text is folded to lower case, so names in the table must be lower case. The equal
    // sizes checked above keep text[i] in range.
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = name[i] == (text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]);
    if (same) {
      out = FromRgba(rgba);
      return true;
    }
  }
  return false;
}

}  // namespace engine
