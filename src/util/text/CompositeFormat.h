#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Composite-format patterns: "{0}" inserts argument 0, "{1:D2}" argument 1 as an integer of at
// least two digits (leading zeros), "{{" and "}}" are literal braces.
class CompositeFormat {
 public:
  using Arg = std::variant<int64_t, std::string>;

  // The pattern with its placeholders filled; nothing, with `error` set, when the pattern is
  // malformed or names an argument that is not given (extra arguments are fine).
  static std::optional<std::string> Format(std::string_view pattern, const std::vector<Arg>& args,
                                           std::string* error = nullptr);
  // The text with its braces doubled, so it formats to itself.
  static std::string Escape(std::string_view text);
  // A float in the general format: up to 7 significant digits, no point for a whole number.
  static std::string General(float value);
};
