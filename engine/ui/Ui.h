#pragma once

#include <memory>
#include <vector>

#include "engine/loop/App.h"
#include "engine/render/RenderItem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Display;

// The interface runtime of an app: in the input phase the event system takes the queued input;
// in the render phase layout groups and fitters are brought up to date (so dumps and hit tests
// are exact every frame), and a window is asked to show the frame when it changed. The display
// draws the canvases through it (a headless one only for screenshots). Make it after the app and
// the display, and end it before them.
class Ui {
 public:
  // `display` may be null (tests without drawing).
  Ui(App& app, Display* display);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  static Ui* Current();
  EventSystem& Events() { return events_; }
  Renderer& GetRenderer() { return renderer_; }
  // Hands the canvases and the focus frame to the renderer; true when the frame changed.
  bool PrepareFrame();
  // Prepares and draws the current frame (the display's draw function).
  void Draw(SDL_Renderer* renderer);

 private:
  void RenderPhase();

  App& app_;
  Display* display_ = nullptr;
  EventSystem events_;
  Renderer renderer_;
  DrawList drawList_;
  std::vector<RenderItem> renderItems_;
  App::HookId inputHook_ = 0;
  App::HookId renderHook_ = 0;
  Ui* previous_ = nullptr;
};

}  // namespace engine
