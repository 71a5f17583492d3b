#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/Backend.h"
#include "engine/render/PictureScaler.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// A resizable, high-DPI-aware SDL window; the picture is drawn at the size that fits the window
// (see PictureScaler), with letterboxing, and the window is never below half the canvas size. Mouse
// and touch become pointer events (the wheel and touchpad scrolls too), minimise and focus loss
// pause the app, closing the window quits it.
//
// The picture reaches the screen the cheapest way the machine has: where a GPU draws, as a
// texture through SDL's accelerated renderer; where OpenGL is itself drawn in software
// (llvmpipe, softpipe, swrast) or there is no GPU, straight into the window's framebuffer, only
// the rectangles that changed. SDL_RENDER_DRIVER=software asks for the framebuffer, another
// driver's name for that driver.
class WindowBackend : public Backend {
 public:
  // A window of `size` pixels, or of 90 % of the screen's height, hidden until Show; nothing,
  // with "cannot open a window: <why>" in `error`, when there is no display to open one on (said
  // before SDL looks for one when no display is named).
  static std::unique_ptr<WindowBackend> Open(const std::string& title,
                                             std::optional<glm::ivec2> size, std::string& error);
  ~WindowBackend() override;

  bool IsHeadless() const override { return false; }
  std::vector<BackendEvent> PollEvents() override;
  bool WaitForEvents(double seconds) override;
  bool Present(bool changed) override;
  void Show() override;
  bool Raise() override;
  void ShowMessage(const std::string& title, const std::string& text) override;
  void SetFullscreen(bool fullscreen) override;
  double FramePeriod() const override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  // How frames reach the screen, for the log: "window's framebuffer (...)" or
  // "accelerated renderer (...)".
  const std::string& Path() const { return path_; }

 private:
  explicit WindowBackend(std::unique_ptr<Picture> picture) : Backend(std::move(picture)) {}
  bool ChooseRenderer();
  // A texture of the accelerated path for a picture of that size.
  SDL_Texture* MakeTexture(int width, int height) const;
  // The scaler and the picture brought to the window's present size; false when the window has
  // no pixels.
  bool FitScaler();
  bool PresentFramebuffer(const std::vector<PixelRect>& redrawn);
  bool PresentAccelerated(const std::vector<PixelRect>& redrawn);
  BackendEvent Pointer(PointerEvent::Type type, int x, int y) const;

  SDL_Window* window_ = nullptr;
  // The accelerated path's renderer and the picture's copy on the GPU; none for the framebuffer.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PictureScaler scaler_;
  std::string path_;
  bool videoStarted_ = false;
  bool pointerDown_ = false;
  bool lostPicture_ = true;  // exposed, resized or reset: the next Present shows it all
  // The window's size as the windowing system has it, asked again whenever the picture is lost,
  // and SDL's output size (the surface, or the renderer's) that may be larger.
  std::optional<glm::ivec2> systemSize_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
};

}  // namespace engine
