#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class App;

// Where frames are drawn. Two backends:
//  - window: a resizable, high-DPI-aware SDL window; the 720 x 1280 design canvas is scaled to
//    fit with letterboxing; mouse and touch become pointer events; minimise and focus loss pause
//    the app, closing the window quits it.
//  - headless: no display and no window system; the same frame is drawn by SDL's software
//    renderer into a 720 x 1280 surface, only when a screenshot asks for it.
class Display {
 public:
  using DrawFunction = std::function<void(SDL_Renderer*)>;

  // nullptr, with an error line, when no window can be opened.
  static std::unique_ptr<Display> OpenWindow(const std::string& title);
  static std::unique_ptr<Display> OpenHeadless();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool IsHeadless() const { return window_ == nullptr; }
  SDL_Renderer* Renderer() const { return renderer_; }

  // What draws a frame in design-canvas units (the renderer's logical size is the canvas).
  void SetDrawFunction(DrawFunction draw) { draw_ = std::move(draw); }
  // Window events to the app; pointer events, keys and typed text to Input.
  void PumpEvents(App& app);
  // The next Present must draw: the frame changed.
  void RequestRedraw() { redraw_ = true; }
  // Draws and shows a frame when one was requested or the window needs it; false when the
  // frame was skipped (window only; headless frames are drawn for screenshots).
  bool Present();
  // Screen pixels per design unit: the canvas's scale in the window (1 headless).
  float CanvasScale() const;
  // Blocks until a window event arrives or `seconds` pass (for a loop whose frame was skipped).
  void WaitForEvents(double seconds);
  // Draws the current frame and writes it as PNG; false with an error line on failure.
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  Display() = default;
  void DrawFrame();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  DrawFunction draw_;
  bool pointerDown_ = false;
  bool redraw_ = true;
};

}  // namespace engine
