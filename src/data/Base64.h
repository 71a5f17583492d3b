#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (A-Z a-z 0-9 + /, '=' padding, no line breaks).
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Nothing for a text that is not well-formed Base64: a length that is not a multiple of 4,
  // characters outside the alphabet, or '=' anywhere but in the last two places.
  static std::optional<std::string> Decode(std::string_view text);
};
