#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Whether the JSON text nests arrays and objects more than `limit` levels deep. A linear scan
// without allocation, so outside input can be refused before a parser builds its tree (a file of
// nested brackets costs the parser tens of bytes per byte). Brackets inside strings don't count;
// a text that is no JSON at all gives an answer the parser then refuses anyway.
bool JsonDeeperThan(std::string_view text, size_t limit);

}  // namespace engine
