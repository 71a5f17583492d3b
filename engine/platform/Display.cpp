// Display backends.
// Implemented: SDL window (resizable, high-DPI, letterboxed design canvas, mouse, synthesized
// mouse from touch, arrow/Enter/Space/Escape/Backspace keys and typed text, pause on minimise
// and focus loss, quit on close, background events of phones, frames drawn only when they
// changed or the window needs them); headless software surface with PNG screenshots.
// Missing: multi-touch (touches arrive as one pointer).
#include "engine/platform/Display.h"

#include <algorithm>
#include <optional>

#include "SDL.h"
#include "SDL_image.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/Node.h"

namespace engine {
namespace {

constexpr int kCanvasWidth = static_cast<int>(kDesignCanvasSize.x);
constexpr int kCanvasHeight = static_cast<int>(kDesignCanvasSize.y);

// Keys not listed give nullopt, and PumpEvents drops them. Both Enter keys map to one Key, and
// Shift matters only for Tab.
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

}  // namespace

std::unique_ptr<Display> Display::OpenWindow(const std::string& title) {
  // SDL turns the screensaver off by default; the hint has to be set before the video subsystem
  // starts.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The canvas is scaled to the window: smooth the scaled sprites and glyphs.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // Fallback height for when the display's usable area is unknown; with the 720 x 1280 canvas it
  // gives a width of 540.
  int height = 960;
  SDL_Rect usable{};
  // Multiplying first keeps the integer division from giving zero. A usable height of 1080 gives
  // 972, and the width below becomes 546.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    height = usable.h * 9 / 10;
  const int width = height * kCanvasWidth / kCanvasHeight;

  // Owned from the start, so each early return below lets the destructor release whatever was made
  // so far.
  std::unique_ptr<Display> display(new Display());
  display->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (display->window_ == nullptr) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  display->renderer_ = SDL_CreateRenderer(display->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (display->renderer_ == nullptr) {
    // Without a graphics driver that fits, software drawing still gives a window, though vsync is
    // not requested then.
    display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (display->renderer_ == nullptr) {
    Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
    return nullptr;
  }
  // Lets drawing code work in canvas units while SDL scales and letterboxes. SDL also converts
  // mouse event positions to these units, which PumpEvents relies on.
  SDL_RenderSetLogicalSize(display->renderer_, kCanvasWidth, kCanvasHeight);
  SDL_SetRenderDrawBlendMode(display->renderer_, SDL_BLENDMODE_BLEND);
  return display;
}

std::unique_ptr<Display> Display::OpenHeadless() {
  std::unique_ptr<Display> display(new Display());
  // The surface has the canvas's own size, so one design unit is one pixel and no logical size is
  // needed.
  display->surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (display->surface_ != nullptr) {
    display->renderer_ = SDL_CreateSoftwareRenderer(display->surface_);
  }
  // Catches both failures, since renderer_ also stays null when the surface could not be made.
  if (display->renderer_ == nullptr) {
    Log::Error(std::string("cannot make the headless canvas: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(display->renderer_, SDL_BLENDMODE_BLEND);
  return display;
}

Display::~Display() {
  // The renderer goes first because it draws into the surface or window freed after it.
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr)
    SDL_FreeSurface(surface_);
  if (window_ != nullptr)
    SDL_DestroyWindow(window_);
}

void Display::PumpEvents(App& app) {
  if (window_ == nullptr)
    return;
  SDL_Event event;
  // Drains the whole queue, so input gathered since the last call is handed over in order.
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        app.Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        app.SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        app.SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The window's contents may be stale or the wrong size even though the app changed
          // nothing.
          redraw_ = true;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          app.SetPaused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_RESTORED) {
          app.SetPaused(false);
          redraw_ = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The graphics device dropped its contents, so the last frame has to be drawn again.
        redraw_ = true;
        break;
      case SDL_TEXTINPUT:
        Input::PushText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          pointerDown_ = true;
          // The position is already in canvas units: in a 360 x 640 window, a click at (180, 320)
          // arrives as (360, 640).
          Input::Push({PointerEvent::Type::Down,
                       {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // An Up is passed on only after a Down, so Input gets no release for a press it was not
        // told about.
        if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
          pointerDown_ = false;
          Input::Push({PointerEvent::Type::Up,
                       {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves are sent whether or not the button is held.
        Input::Push({PointerEvent::Type::Move,
                     {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
        break;
      case SDL_KEYDOWN:
        // Repeats from a held key are not filtered out, so each one is pushed as another key
        // press.
        if (auto key = KeyOf(event.key.keysym))
          Input::PushKey(*key);
        break;
      default:
        break;
    }
  }
}

void Display::DrawFrame() {
  // Letterbox bars black, the canvas itself the game's background.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing ignores the logical size and paints the whole output, bars included; the fill below
  // covers only the canvas.
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawColor(renderer_, 28, 32, 48, 255);
  const SDL_Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  SDL_RenderFillRect(renderer_, &canvas);
  // Calling an empty std::function would throw; without a draw function the frame is just the
  // background.
  if (draw_)
    draw_(renderer_);
}

bool Display::Present() {
  if (window_ == nullptr || !redraw_)
    return false;
  // Cleared before drawing, so a RequestRedraw made while the frame is drawn still counts for the
  // next Present.
  redraw_ = false;
  DrawFrame();
  SDL_RenderPresent(renderer_);
  return true;
}

float Display::CanvasScale() const {
  if (window_ == nullptr)
    return 1;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
    return 1;
  // The tighter side decides: an output of 1080 x 1280 gives min(1.5, 1.0) = 1.0, with bars left
  // and right. The output size is in pixels, so high-DPI scaling is included.
  return std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
}

void Display::WaitForEvents(double seconds) {
  if (window_ == nullptr)
    return;
  // With a null event the arrived one stays queued for PumpEvents. The time is cut to whole
  // milliseconds: 0.25 waits up to 250, and anything under 0.001 does not wait.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

bool Display::SaveScreenshot(const std::filesystem::path& file) {
  // Drawn anew because a window's back buffer is undefined after presenting, and a headless frame
  // is not drawn until asked for.
  DrawFrame();
  // SDL batches drawing commands; the headless path reads surface_ directly, so they must have
  // been carried out by then.
  SDL_RenderFlush(renderer_);
  SDL_Surface* shot = surface_;
  SDL_Surface* owned = nullptr;
  if (shot == nullptr) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    owned = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (owned != nullptr) {
      // With the logical size off, the read covers the full output, letterbox bars included. It is
      // set back afterwards, or later frames would be drawn unscaled.
      SDL_RenderSetLogicalSize(renderer_, 0, 0);
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch);
      SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    }
    // A failed allocation leaves this null, which the check below reports as a failed screenshot.
    shot = owned;
  }
  const bool ok = shot != nullptr && IMG_SavePNG(shot, file.c_str()) == 0;
  if (!ok)
    Log::Error("cannot write screenshot " + file.string() + ": " + SDL_GetError());
  // Only the window's copy is freed here; the headless surface_ stays with the display.
  if (owned != nullptr)
    SDL_FreeSurface(owned);
  return ok;
}

}  // namespace engine
