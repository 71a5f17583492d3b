#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

struct SDL_Renderer;

namespace engine {

// Something the platform reported since the last poll. The runner hands lifecycle events to the
// app and input to Input; a backend calls neither.
struct BackendEvent {
  enum class Type { Quit, Pause, Resume, Pointer, Key, Text };
  Type type = Type::Quit;
  PointerEvent pointer;  // Pointer: in design-canvas units
  Key key = Key::Escape;
  std::string text;  // Text: typed UTF-8
};

// Where frames go and where input comes from: a window (WindowBackend) or nothing but a drawing
// surface for screenshots (HeadlessBackend). A new platform is one new backend.
class Backend {
 public:
  using DrawFunction = std::function<void(SDL_Renderer*)>;

  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  virtual bool IsHeadless() const = 0;
  // What draws a frame in design-canvas units (the renderer's logical size is the canvas).
  void SetDrawFunction(DrawFunction draw) { draw_ = std::move(draw); }

  // Everything reported since the last poll, in order.
  virtual std::vector<BackendEvent> PollEvents() = 0;
  // Blocks until an event is waiting or `seconds` pass; true when it ended early (an event, or
  // for some backends a signal).
  virtual bool WaitForEvents(double seconds) = 0;
  // Shows the frame when it `changed` or the window lost its picture; whether one was shown.
  virtual bool Present(bool changed) = 0;
  // Fills the screen with the window, or gives the window back its own size; headless, nothing.
  virtual void SetFullscreen(bool /*fullscreen*/) {}
  // Screen pixels per design unit (1 headless).
  virtual float CanvasScale() const = 0;
  // Draws the current frame and writes it as PNG; false, with an error line, on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;

 protected:
  Backend() = default;
  // Clears to the letterbox colour, fills the canvas with the background and draws the frame.
  void DrawCanvas(SDL_Renderer* renderer) const;

 private:
  DrawFunction draw_;
};

}  // namespace engine
