#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/Backend.h"
#include "engine/render/PictureScaler.h"

namespace engine {

// No display and no window system: frames are drawn into the picture only when a screenshot asks
// for one. The picture is the design canvas's size, or what a window of a given size would show:
// then a screenshot is the window's, letterbox included.
class HeadlessBackend : public Backend {
 public:
  // Sets SDL's dummy video and audio drivers first, so nothing reaches for a device. Nothing,
  // with the reason in `error`, when the surface cannot be made.
  static std::unique_ptr<HeadlessBackend> Open(std::optional<glm::ivec2> windowSize,
                                               std::string& error);
  ~HeadlessBackend() override;

  bool IsHeadless() const override { return true; }
  std::vector<BackendEvent> PollEvents() override { return {}; }
  bool WaitForEvents(double seconds) override;
  bool Present(bool /*changed*/) override { return false; }
  bool SaveScreenshot(const std::filesystem::path& file) override;

 private:
  explicit HeadlessBackend(std::unique_ptr<Picture> picture) : Backend(std::move(picture)) {}

  bool eventsStarted_ = false;
  // The window shown, when one was named.
  std::optional<PictureScaler> window_;
};

}  // namespace engine
