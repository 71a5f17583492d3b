#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Whether the JSON text nests arrays and objects more than `limit` levels deep. A linear scan
// without allocation, so outside input can be refused before a parser builds its tree (a file of
// nested brackets costs the parser tens of bytes per byte). Brackets inside strings don't count;
// a text that is no JSON at all gives an answer the parser then refuses anyway.
bool JsonDeeperThan(std::string_view text, size_t limit);

// The guards every JSON text from outside passes before it is parsed: a tree within them can be
// copied and walked recursively without exhausting the stack.
struct JsonLimits {
  size_t maxBytes;
  size_t maxDepth;
};

// Assets (templates, scenes, prefabs, atlases, levels, tables, settings) and network replies: far
// beyond the largest shipped asset (under 50 kB, 16 levels deep), far below what could hurt.
inline constexpr JsonLimits kInputJsonLimits{16u << 20, 128};

// The JSON document of `text`; nothing, with why in `problem` ("it is N bytes, more than M", "it
// nests deeper than N levels", "it is no JSON"), when a guard or the parser refuses it.
std::optional<nlohmann::json> ParseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& problem);

// A key that one object gives more than once, at `depth` (1 for the members of the outermost
// object). `value` is the later value when it is a number, text, boolean or null, else null.
struct JsonDuplicate {
  std::string key;
  int depth = 0;
  nlohmann::json value;
};

// The same, reporting every later occurrence of a key in its object, in text order; the
// document keeps the first value of each key (a JSON reader would silently keep the last).
std::optional<nlohmann::json> ParseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& problem,
                                              std::vector<JsonDuplicate>& duplicates);

}  // namespace engine
