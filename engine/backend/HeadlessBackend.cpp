// Headless backend.
// Implemented: a 720 x 1280 software canvas drawn on demand for PNG screenshots; the dummy video
// driver, and the dummy audio driver unless SDL_AUDIODRIVER names one (disk records the sound);
// waits that a signal ends early.
// Missing: input of its own (automation queues it through Input), presenting frames.
#include "engine/backend/HeadlessBackend.h"

#include <poll.h>

#include <cmath>
#include <limits>

#include "SDL.h"

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/render/PngWriter.h"

namespace engine {

std::unique_ptr<HeadlessBackend> HeadlessBackend::Open(std::string& error) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
  backend->eventsStarted_ = true;
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignCanvasSize.x),
                                                     static_cast<int>(kDesignCanvasSize.y), 32,
                                                     SDL_PIXELFORMAT_RGBA32);
  if (backend->surface_ != nullptr)
    backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
  if (backend->renderer_ == nullptr) {
    error = std::string("cannot make the headless canvas: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(backend->renderer_, SDL_BLENDMODE_BLEND);
  return backend;
}

HeadlessBackend::~HeadlessBackend() {
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr)
    SDL_FreeSurface(surface_);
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
  DrawCanvas(renderer_);
  SDL_RenderFlush(renderer_);
  std::string error;
  if (!WritePng(surface_, file, error)) {
    Log::Error("cannot write screenshot " + file.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine
