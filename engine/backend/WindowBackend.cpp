// Window backend (SDL2).
// Implemented: resizable, high-DPI window with a minimum size; letterboxed design canvas; mouse,
// and touch as synthesized mouse; Tab/Shift+Tab/arrow/Enter/Space/Escape/Backspace keys and typed
// text; full screen on request; pause on minimise and focus loss, quit on close; background
// events of phones; frames drawn only when they changed or the window lost its picture; waits
// that end on input or a signal.
// Missing: multi-touch (touches arrive as one pointer), game controllers.
#include "engine/backend/WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "SDL.h"

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/render/PngWriter.h"

namespace engine {
namespace {

constexpr int kCanvasWidth = static_cast<int>(kDesignCanvasSize.x);
constexpr int kCanvasHeight = static_cast<int>(kDesignCanvasSize.y);
// Below half the design size the smallest labels stop being readable.
constexpr int kMinimumWidth = kCanvasWidth / 2;
constexpr int kMinimumHeight = kCanvasHeight / 2;

std::optional<Key> KeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_TAB:
      return (key.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    default:
      return std::nullopt;
  }
}

// SDL falls back to drivers that show nothing when no display answers; unless they were asked
// for by name, that is no window at all.
bool ShowsNothing(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || (asked != nullptr && *asked != '\0'))
    return false;
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

std::string NoDisplay() {
  const char* display = SDL_getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return "no display (DISPLAY is not set); --headless runs without one";
  return std::string("no display answers at DISPLAY=") + display + "; --headless runs without one";
}

BackendEvent Lifecycle(BackendEvent::Type type) {
  BackendEvent event;
  event.type = type;
  return event;
}

BackendEvent Pointer(PointerEvent::Type type, int x, int y) {
  BackendEvent event;
  event.type = BackendEvent::Type::Pointer;
  event.pointer = {type, {static_cast<float>(x), static_cast<float>(y)}};
  return event;
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The canvas is scaled to the window: smooth the scaled sprites and glyphs.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  backend->videoStarted_ = true;
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = "cannot open a window: " + NoDisplay();
    return nullptr;
  }
  int height = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    height = std::max(usable.h * 9 / 10, kMinimumHeight);
  const int width = height * kCanvasWidth / kCanvasHeight;

  backend->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (backend->window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  backend->renderer_ = SDL_CreateRenderer(backend->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (backend->renderer_ == nullptr)
    backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  if (backend->renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RenderSetLogicalSize(backend->renderer_, kCanvasWidth, kCanvasHeight);
  SDL_SetRenderDrawBlendMode(backend->renderer_, SDL_BLENDMODE_BLEND);
  // After the renderer, which may make the window anew, and before it is shown, which rewrites
  // its size hints.
  SDL_SetWindowMinimumSize(backend->window_, kMinimumWidth, kMinimumHeight);
  SDL_ShowWindow(backend->window_);
  return backend;
}

WindowBackend::~WindowBackend() {
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr)
    SDL_DestroyWindow(window_);
  if (videoStarted_)
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::vector<BackendEvent> WindowBackend::PollEvents() {
  std::vector<BackendEvent> events;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        events.push_back(Lifecycle(BackendEvent::Type::Quit));
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        events.push_back(Lifecycle(BackendEvent::Type::Pause));
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.push_back(Lifecycle(BackendEvent::Type::Resume));
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            lostPicture_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            events.push_back(Lifecycle(BackendEvent::Type::Pause));
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            events.push_back(Lifecycle(BackendEvent::Type::Resume));
            lostPicture_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        lostPicture_ = true;
        break;
      case SDL_TEXTINPUT: {
        BackendEvent text;
        text.type = BackendEvent::Type::Text;
        text.text = event.text.text;
        events.push_back(std::move(text));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          pointerDown_ = true;
          events.push_back(Pointer(PointerEvent::Type::Down, event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
          pointerDown_ = false;
          events.push_back(Pointer(PointerEvent::Type::Up, event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        events.push_back(Pointer(PointerEvent::Type::Move, event.motion.x, event.motion.y));
        break;
      case SDL_KEYDOWN:
        if (const std::optional<Key> key = KeyOf(event.key.keysym)) {
          BackendEvent press;
          press.type = BackendEvent::Type::Key;
          press.key = *key;
          events.push_back(press);
        }
        break;
      default:
        break;
    }
  }
  return events;
}

bool WindowBackend::WaitForEvents(double seconds) {
  if (!(seconds > 0))
    return false;
  const double ms = std::ceil(seconds * 1000);
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(ms, 1.0, 1e9))) == 1;
}

bool WindowBackend::Present(bool changed) {
  if (!changed && !lostPicture_)
    return false;
  lostPicture_ = false;
  DrawCanvas(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void WindowBackend::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("cannot change the full screen: ") + SDL_GetError());
  lostPicture_ = true;
}

float WindowBackend::CanvasScale() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
    return 1;
  return std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
}

bool WindowBackend::SaveScreenshot(const std::filesystem::path& file) {
  DrawCanvas(renderer_);
  SDL_RenderFlush(renderer_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = shot != nullptr;
  if (ok) {
    // The whole window, letterbox included, at its real resolution.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                              shot->pitch) == 0;
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  }
  std::string error = ok ? "" : SDL_GetError();
  ok = ok && WritePng(shot, file, error);
  if (!ok)
    Log::Error("cannot write screenshot " + file.string() + ": " + error);
  if (shot != nullptr)
    SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
