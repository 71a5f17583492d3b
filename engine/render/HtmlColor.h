#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Reads an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red",
// "white", "grey", ...). Leaves `out` alone and returns false for anything else.
bool ParseHtmlColor(std::string_view text, glm::vec4& out);

}  // namespace engine
