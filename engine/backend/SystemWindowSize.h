#pragma once

#include <optional>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

// The window's size in pixels as the windowing system has it, where SDL's own idea may be wrong:
// on X11 without a window manager a full-screen request gives SDL the screen's size while the
// window keeps its own. Nothing where the system gives no answer (another video driver).
// A round trip to the display: ask after a change, not every frame.
std::optional<glm::ivec2> SystemWindowSize(SDL_Window* window);

}  // namespace engine
