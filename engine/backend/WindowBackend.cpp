// Window backend (SDL2).
// Implemented: resizable, high-DPI window with a minimum size; letterboxed design canvas; mouse,
// and touch as synthesized mouse; wheel and touchpad scrolls where the mouse is (fractional, as
// the system gives them); Tab/Shift+Tab/arrow/Enter/Space/Escape/Backspace keys and typed text;
// full screen on request; pause on minimise and focus loss, quit on close; background events of
// phones; frames drawn at the window's own pixels, only where they changed, and shown only when
// they changed or the window lost its picture, through the GPU or into the framebuffer;
// waits that end on input or a signal; opened hidden until shown, raised on request, message
// boxes. Missing: multi-touch (touches arrive as one pointer), game controllers.
#include "engine/backend/WindowBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

#include "SDL.h"

#include "engine/backend/SystemWindowSize.h"
#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/render/Background.h"
#include "engine/render/PngWriter.h"

namespace engine {
namespace {

constexpr int kCanvasWidth = static_cast<int>(kDesignCanvasSize.x);
constexpr int kCanvasHeight = static_cast<int>(kDesignCanvasSize.y);
// Below half the design size the smallest labels stop being readable.
constexpr int kMinimumWidth = kCanvasWidth / 2;
constexpr int kMinimumHeight = kCanvasHeight / 2;

std::optional<Key> KeyOf(const SDL_Keysym& key) {
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0)
    return Key::Fullscreen;
  switch (key.sym) {
    case SDLK_F11:
      return Key::Fullscreen;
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

// A held arrow or Backspace goes on moving or erasing; a held Enter, Space, Escape or full-screen
// key acts once, or one press would tap a button again and again, close window after window, or
// flip the full screen on and off.
bool Repeats(Key key) {
  return key != Key::Enter && key != Key::Space && key != Key::Escape && key != Key::Fullscreen;
}

// SDL falls back to drivers that show nothing when no display answers; unless they were asked
// for by name, that is no window at all.
bool ShowsNothing(const char* driver) {
  // A non-empty SDL_VIDEODRIVER counts as asking, whatever driver it names.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || (asked != nullptr && *asked != '\0'))
    return false;
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

bool IsUnset(const char* name) {
  const char* value = SDL_getenv(name);
  return value == nullptr || *value == '\0';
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

// Linux without a GPU device node has only a software OpenGL, whatever answers.
bool MayHaveGpu() {
#ifdef __linux__
  // The error_code overloads make a failed lookup read as false instead of throwing. A false
  // answer only skips the accelerated attempt, and the framebuffer is used.
  std::error_code ec;
  return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

// The OpenGL renderer string of an OpenGL SDL renderer, or "" for another kind.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters also accepts SDL's "opengles" and "opengles2" renderers.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0)
    return "";
  using GetString = const unsigned char*(SDLCALL*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // Looked up at run time, so no OpenGL header or library is needed. glGetString answers for the
  // current context, so this has to run while the renderer's own context is current.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Taken by value because it is lowered in place. The driver name may sit anywhere in the string,
// so "llvmpipe (LLVM, 256 bits)" matches. An empty name, as from a renderer that is not OpenGL,
// matches nothing and so counts as hardware.
bool IsSoftwareGl(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (name.find(soft) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace

BackendEvent WindowBackend::Pointer(PointerEvent::Type type, int x, int y) const {
  // Events come in window points; the scaler works in pixels.
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  const float pixelsPerPoint =
      points > 0 && outputWidth_ > 0 ? static_cast<float>(outputWidth_) / points : 1.0f;
  BackendEvent event;
  event.type = BackendEvent::Type::Pointer;
  event.pointer = {type, scaler_.ToCanvas(glm::vec2(static_cast<float>(x), static_cast<float>(y)) *
                                          pixelsPerPoint)};
  return event;
}

SDL_Texture* WindowBackend::MakeTexture(int width, int height) const {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, Picture::Format(), SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture != nullptr)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

bool WindowBackend::ChooseRenderer() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  const bool askedSoftware = asked != nullptr && SDL_strcasecmp(asked, "software") == 0;
  const bool askedOther = asked != nullptr && *asked != '\0' && !askedSoftware;
  std::string why = askedSoftware ? "SDL_RENDER_DRIVER=software" : "no GPU device";
  if (!askedSoftware && (askedOther || MayHaveGpu())) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    const std::string gl = renderer_ != nullptr ? GlRendererName(renderer_) : "";
    if (renderer_ != nullptr && (askedOther || !IsSoftwareGl(gl))) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      texture_ = MakeTexture(kCanvasWidth, kCanvasHeight);
      if (texture_ != nullptr) {
        path_ =
            std::string("accelerated renderer (") + info.name + (gl.empty() ? "" : ", " + gl) + ")";
        return true;
      }
    }
    why = renderer_ == nullptr ? std::string("no accelerated renderer: ") + SDL_GetError()
                               : "OpenGL is " + gl + ", drawn in software";
    if (texture_ != nullptr)
      SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_ != nullptr)
      SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  // SDL would otherwise show the framebuffer through an OpenGL texture, in software too.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_) == nullptr)
    return false;
  path_ = "window's framebuffer (" + why + ")";
  return true;
}

std::unique_ptr<WindowBackend> WindowBackend::Open(const std::string& title,
                                                   std::optional<glm::ivec2> size,
                                                   std::string& error) {
#ifndef __EMSCRIPTEN__  // a page is its own display
  // Without a display named, SDL's drivers would each say why they found none (libwayland's
  // line about XDG_RUNTIME_DIR first); ours is the one line.
  if (IsUnset("SDL_VIDEODRIVER") && IsUnset("DISPLAY") && IsUnset("WAYLAND_DISPLAY")) {
    error = "cannot open a window: " + NoDisplay();
    return nullptr;
  }
  // With only an X display named, SDL would try Wayland first, and libwayland says so.
  if (IsUnset("SDL_VIDEODRIVER") && IsUnset("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  std::unique_ptr<Picture> picture = Picture::Create(error);
  if (picture == nullptr)
    return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "cannot open a window: " +
            (IsUnset("SDL_VIDEODRIVER") ? NoDisplay() : std::string(SDL_GetError()));
    return nullptr;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend(std::move(picture)));
  backend->videoStarted_ = true;
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = "cannot open a window: " + NoDisplay();
    return nullptr;
  }
  int height = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    height = std::max(usable.h * 9 / 10, kMinimumHeight);
  int width = height * kCanvasWidth / kCanvasHeight;
  if (size) {
    width = std::max(size->x, kMinimumWidth);
    height = std::max(size->y, kMinimumHeight);
  }

  backend->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (backend->window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (!backend->ChooseRenderer()) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  Log::Info("drawing through the " + backend->path_);
  // After the renderer, which may make the window anew, and before it is shown, which rewrites
  // its size hints.
  SDL_SetWindowMinimumSize(backend->window_, kMinimumWidth, kMinimumHeight);
  return backend;
}

void WindowBackend::Show() {
  SDL_ShowWindow(window_);
}

bool WindowBackend::Raise() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0)
    SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  return true;
}

void WindowBackend::ShowMessage(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) !=
      0)
    Log::Warning(std::string("cannot show a message box: ") + SDL_GetError());
}

// Tears down in the reverse order of creation: the texture belongs to the renderer, the renderer
// to the window, and all of them need the video subsystem. The checks let a backend that was only
// partly opened be destroyed as well.
WindowBackend::~WindowBackend() {
  if (texture_ != nullptr)
    SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr)
    SDL_DestroyWindow(window_);
  if (videoStarted_)
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drains SDL's queue and keeps its order. Events that only damage the window's content are not
// reported; they set lostPicture_, and the next Present repaints.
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
            // The window's old content can no longer be relied on, so the next Present copies the
            // whole picture even when the frame did not change.
            lostPicture_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising a window can also take its focus, so the same Pause may be sent twice in
            // a row, and likewise Resume. Nothing is counted here, so the receiver has to accept
            // repeats.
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
        // Copied into the string, since the characters live inside `event`, which the next poll
        // overwrites.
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
        // A release counts only after a press reported here, so a button pressed outside the
        // window and let go inside it sends no lone Up.
        if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
          pointerDown_ = false;
          events.push_back(Pointer(PointerEvent::Type::Up, event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        events.push_back(Pointer(PointerEvent::Type::Move, event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        BackendEvent wheel =
            Pointer(PointerEvent::Type::Scroll, event.wheel.mouseX, event.wheel.mouseY);
        // The precise fields keep the fractions of a touchpad: a quarter notch stays 0.25, where
        // the integer fields could show 0.
        wheel.pointer.scroll = glm::vec2(event.wheel.preciseX, event.wheel.preciseY);
        events.push_back(wheel);
        break;
      }
      case SDL_KEYDOWN:
        // The first press always passes, repeats only where Repeats allows them: holding Left
        // sends a stream of keys, holding Enter sends one.
        if (const std::optional<Key> key = KeyOf(event.key.keysym);
            key && (event.key.repeat == 0 || Repeats(*key))) {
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
  // Written as a negation so that NaN returns at once, too.
  if (!(seconds > 0))
    return false;
  // Rounded up to at least 1 ms, because a wait of 0.4 ms cut to 0 would make the caller spin. The
  // upper clamp keeps huge or infinite waits within int.
  const double ms = std::ceil(seconds * 1000);
  // With a null event SDL leaves the event in its queue, so PollEvents still finds it.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(ms, 1.0, 1e9))) == 1;
}

bool WindowBackend::FitScaler() {
  int w = 0, h = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    w = surface->w;
    h = surface->h;
  }
  outputWidth_ = w;
  outputHeight_ = h;
  // A full-screen request that no window manager carried out leaves the window smaller than SDL
  // believes: lay out for what the window really shows, at the top left of SDL's output.
  if (lostPicture_)
    systemSize_ = SystemWindowSize(window_);
  if (systemSize_) {
    w = std::min(w, systemSize_->x);
    h = std::min(h, systemSize_->y);
  }
  if (w != scaler_.Width() || h != scaler_.Height()) {
    scaler_.Resize(w, h);
    lostPicture_ = true;
  }
  // The picture is drawn at the size it is shown at.
  const PixelRect& shown = scaler_.Shown();
  if (shown.Empty())
    return false;
  Picture& picture = GetPicture();
  if (picture.Width() != shown.w || picture.Height() != shown.h) {
    std::string error;
    if (!picture.Resize(shown.w, shown.h, error)) {
      Log::Warning(error);
      return false;
    }
    if (renderer_ != nullptr) {
      SDL_Texture* texture = MakeTexture(shown.w, shown.h);
      if (texture == nullptr) {
        Log::Warning(std::string("cannot show the picture: ") + SDL_GetError());
        return false;
      }
      SDL_DestroyTexture(texture_);
      texture_ = texture;
    }
  }
  return true;
}

bool WindowBackend::PresentFramebuffer(const std::vector<PixelRect>& redrawn) {
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window == nullptr)
    return false;
  const SDL_Surface& picture = *GetPicture().Surface();
  SDL_LockSurface(window);
  if (lostPicture_) {
    scaler_.ShowAll(picture, *window);
    SDL_UnlockSurface(window);
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  std::vector<SDL_Rect> shown;
  for (const PixelRect& rect : redrawn) {
    const PixelRect out = scaler_.Show(picture, *window, rect);
    if (!out.Empty())
      shown.push_back({out.x, out.y, out.w, out.h});
  }
  SDL_UnlockSurface(window);
  return !shown.empty() &&
         SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) == 0;
}

bool WindowBackend::PresentAccelerated(const std::vector<PixelRect>& redrawn) {
  const SDL_Surface& picture = *GetPicture().Surface();
  const auto* pixels = static_cast<const uint8_t*>(picture.pixels);
  if (lostPicture_) {
    SDL_UpdateTexture(texture_, nullptr, pixels, picture.pitch);
  } else {
    if (redrawn.empty())
      return false;
    for (const PixelRect& r : redrawn) {
      const SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_UpdateTexture(texture_, &rect, pixels + r.y * picture.pitch + r.x * 4, picture.pitch);
    }
  }
  const BackgroundColor background = Background();
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  SDL_RenderClear(renderer_);
  // Where the window is smaller than SDL's output, SDL places the drawing against the output's
  // bottom, which the window does not have: the viewport puts it in the window's own pixels.
  const SDL_Rect window{0, outputHeight_ - scaler_.Height(), scaler_.Width(), scaler_.Height()};
  const bool smaller = scaler_.Width() != outputWidth_ || scaler_.Height() != outputHeight_;
  SDL_RenderSetViewport(renderer_, smaller ? &window : nullptr);
  const PixelRect& s = scaler_.Shown();
  const SDL_Rect target{s.x, s.y, s.w, s.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return true;
}

void WindowBackend::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("cannot change the full screen: ") + SDL_GetError());
  // Set even when the switch failed, which costs no more than one full repaint.
  lostPicture_ = true;
}

bool WindowBackend::Present(bool changed) {
  if (!changed && !lostPicture_)
    return false;
  if (!FitScaler())
    return false;
  const std::vector<PixelRect>& redrawn = DrawPicture();
  const bool shown =
      renderer_ != nullptr ? PresentAccelerated(redrawn) : PresentFramebuffer(redrawn);
  lostPicture_ = false;
  return shown;
}

double WindowBackend::FramePeriod() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return Backend::FramePeriod();
}

bool WindowBackend::SaveScreenshot(const std::filesystem::path& file) {
  Present(true);
  // The whole window as it shows the picture, letterbox included, at its real resolution.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(scaler_.Width(), 1), std::max(scaler_.Height(), 1), 32, SDL_PIXELFORMAT_RGBA32);
  std::string error = shot == nullptr ? SDL_GetError() : "";
  if (shot != nullptr)
    scaler_.ShowAll(*GetPicture().Surface(), *shot);
  const bool ok = shot != nullptr && WritePng(shot, file, error, true);
  if (!ok)
    Log::Error("cannot write screenshot " + file.string() + ": " + error);
  if (shot != nullptr)
    SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
