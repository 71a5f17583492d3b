#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Picture.h"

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
  // Brings the picture up to date with the current frame (see Picture::Redraw).
  using DrawFunction = std::function<void(Picture&)>;

  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  virtual bool IsHeadless() const = 0;
  // What draws a frame into the canvas picture.
  void SetDrawFunction(DrawFunction draw) { draw_ = std::move(draw); }

  // Everything reported since the last poll, in order.
  virtual std::vector<BackendEvent> PollEvents() = 0;
  // Blocks until an event is waiting or `seconds` pass; true when it ended early (an event, or
  // for some backends a signal).
  virtual bool WaitForEvents(double seconds) = 0;
  // Shows the frame when it `changed` or the window lost its picture; whether one was shown.
  virtual bool Present(bool changed) = 0;
  // Shows the window, which opens hidden until the start can go on; headless, nothing.
  virtual void Show() {}
  // Brings the window to the front with the keyboard focus; false when there is no window.
  virtual bool Raise() { return false; }
  // Tells the player `text` in a box of its own and waits until it is closed; headless, nothing.
  virtual void ShowMessage(const std::string& /*title*/, const std::string& /*text*/) {}
  // Fills the screen with the window, or gives the window back its own size; headless, nothing.
  virtual void SetFullscreen(bool /*fullscreen*/) {}
  // The shortest time between two frames shown: the display's refresh period.
  virtual double FramePeriod() const { return 1.0 / 60.0; }
  // Draws the current frame and writes it as PNG; false, with an error line, on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;

 protected:
  explicit Backend(std::unique_ptr<Picture> picture) : picture_(std::move(picture)) {}
  // Brings the picture up to date; the rectangles redrawn.
  const std::vector<PixelRect>& DrawPicture();
  Picture& GetPicture() { return *picture_; }

 private:
  std::unique_ptr<Picture> picture_;
  DrawFunction draw_;
};

}  // namespace engine
