#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 checks for bytes that come from files.
class Utf8 {
 public:
  // Offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
  // surrogates and code points past U+10FFFF are ill-formed); nothing when all of it is valid.
  static std::optional<size_t> FirstInvalid(std::string_view bytes);
  static bool IsValid(std::string_view bytes) { return !FirstInvalid(bytes).has_value(); }
  // The text with each maximal ill-formed part replaced by U+FFFD, as decoders do.
  static std::string Repair(std::string_view bytes);
};
