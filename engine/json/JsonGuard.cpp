/*
 * Refuses JSON text that is too long or too deeply nested before nlohmann's parser builds a tree
 * from it. The cheap checks come first: the byte count, then a linear bracket scan, and the parser
 * sees only what passed both.
 */
#include "engine/json/JsonGuard.h"

namespace engine {

bool JsonDeeperThan(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape takes the next character with it, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // With a limit of 2, the third bracket of [[[ makes the depth 3 and ends the scan.
        if (++depth > limit)
          return true;
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth round to a huge value.
        if (depth > 0)
          --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

std::optional<nlohmann::json> ParseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& problem) {
  if (text.size() > limits.maxBytes) {
    problem = "it is " + std::to_string(text.size()) + " bytes, more than " +
              std::to_string(limits.maxBytes);
    return std::nullopt;
  }
  if (JsonDeeperThan(text, limits.maxDepth)) {
    problem = "it nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
  }
  // The false turns parser exceptions off; a syntax error comes back as a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problem = "it is no JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
