#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"

struct SDL_Window;

namespace engine {

// A resizable, high-DPI-aware SDL window; the 720 x 1280 design canvas is scaled to fit with
// letterboxing and never below half its size. Mouse and touch become pointer events, minimise and
// focus loss pause the app, closing the window quits it.
class WindowBackend : public Backend {
 public:
  // Nothing, with "cannot open a window: <why>" in `error`, when there is no display to open
  // one on.
  static std::unique_ptr<WindowBackend> Open(const std::string& title, std::string& error);
  ~WindowBackend() override;

  bool IsHeadless() const override { return false; }
  std::vector<BackendEvent> PollEvents() override;
  bool WaitForEvents(double seconds) override;
  bool Present(bool changed) override;
  void SetFullscreen(bool fullscreen) override;
  float CanvasScale() const override;
  bool SaveScreenshot(const std::filesystem::path& file) override;

 private:
  WindowBackend() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool pointerDown_ = false;
  bool lostPicture_ = true;  // exposed, resized or reset: the next Present must draw
};

}  // namespace engine
