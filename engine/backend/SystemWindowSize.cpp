// Kept apart: the X11 headers define macros (None, Bool, Status…) the rest of the backend must not
// see.
#include "engine/backend/SystemWindowSize.h"

#include "SDL.h"
#include "SDL_syswm.h"

namespace engine {

std::optional<glm::ivec2> SystemWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  // SDL has loaded Xlib to drive the window; its function is taken from there, so the engine
  // does not link against it.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr)
    return std::nullopt;
  using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
  const auto getAttributes =
      reinterpret_cast<GetAttributes>(SDL_LoadFunction(xlib, "XGetWindowAttributes"));
  XWindowAttributes attributes{};
  const bool known = getAttributes != nullptr &&
                     getAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0;
  SDL_UnloadObject(xlib);
  if (!known || attributes.width <= 0 || attributes.height <= 0)
    return std::nullopt;
  return glm::ivec2(attributes.width, attributes.height);
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace engine
