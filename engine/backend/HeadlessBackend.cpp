// Headless backend.
// Implemented: the canvas picture drawn on demand for PNG screenshots; the dummy video
// driver, and the dummy audio driver unless SDL_AUDIODRIVER names one (disk records the sound);
// waits that a signal ends early.
// Missing: input of its own (automation queues it through Input), presenting frames.
#include "engine/backend/HeadlessBackend.h"

#include <poll.h>

#include <cmath>
#include <limits>

#include "SDL.h"

#include "engine/log/Log.h"
#include "engine/render/PngWriter.h"

namespace engine {

std::unique_ptr<HeadlessBackend> HeadlessBackend::Open(std::optional<glm::ivec2> windowSize,
                                                       std::string& error) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Picture> picture = Picture::Create(error);
  if (picture == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend(std::move(picture)));
  backend->eventsStarted_ = true;
  if (windowSize) {
    backend->window_.emplace();
    backend->window_->Resize(windowSize->x, windowSize->y);
    const PixelRect& shown = backend->window_->Shown();
    if (shown.Empty()) {
      error = "a window size of no area";
      return nullptr;
    }
    if (!backend->GetPicture().Resize(shown.w, shown.h, error))
      return nullptr;
  }
  return backend;
}

HeadlessBackend::~HeadlessBackend() {
  if (eventsStarted_)
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool HeadlessBackend::WaitForEvents(double seconds) {
  if (!(seconds > 0))
    return false;
  // poll() with no descriptors is a sleep that a signal interrupts (no restart).
  const double ms = std::ceil(seconds * 1000);
  const int timeout =
      ms >= std::numeric_limits<int>::max() ? -1 : static_cast<int>(std::max(ms, 1.0));
  return poll(nullptr, 0, timeout) != 0;
}

bool HeadlessBackend::SaveScreenshot(const std::filesystem::path& file) {
  DrawPicture();
  std::string error;
  SDL_Surface* shot = GetPicture().Surface();
  if (window_) {
    shot = SDL_CreateRGBSurfaceWithFormat(0, window_->Width(), window_->Height(), 32,
                                          SDL_PIXELFORMAT_RGBA32);
    if (shot != nullptr)
      window_->ShowAll(*GetPicture().Surface(), *shot);
    else
      error = SDL_GetError();
  }
  const bool ok = shot != nullptr && WritePng(shot, file, error, true);
  if (window_ && shot != nullptr)
    SDL_FreeSurface(shot);
  if (!ok)
    Log::Error("cannot write screenshot " + file.string() + ": " + error);
  return ok;
}

}  // namespace engine
