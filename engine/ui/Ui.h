#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/loop/App.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderItem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The interface runtime of an app: in the input phase the event system takes the queued input;
// in the render phase layout groups and fitters are brought up to date (so dumps and hit tests
// are exact every frame) and, for a window, the draw list too, noting whether the frame changed.
// Whoever shows frames draws the canvases through Draw (headless, only for screenshots). Make it
// after the app and end it before the app.
class Ui {
 public:
  explicit Ui(App& app);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // The interface runtime of the running app, when it has one.
  static Ui* Current();
  EventSystem& Events() { return events_; }
  Renderer& GetRenderer() { return renderer_; }
  // Hands the canvases and the focus frame to the renderer; true when the frame changed.
  bool PrepareFrame();
  // Prepares and draws all of the current frame.
  void Draw(SDL_Renderer* renderer);
  // Prepares the current frame and redraws in the picture what changed since it was last drawn,
  // at the picture's size.
  void Draw(Picture& picture);
  // A window shows every changed frame: from now on the render phase prepares the draw list each
  // frame.
  void ShowFrames() { showsFrames_ = true; }
  // Whether a window shows frames and every graphic of the node and its children was drawn in
  // the last frame wholly under opaque items above it: what changes there shows nowhere.
  bool Hidden(const Node& node) const;
  // Whether a window's frame changed since the last call.
  bool TakeFrameChanged() { return std::exchange(frameChanged_, false); }

 private:
  void RenderPhase();

  App& app_;
  bool showsFrames_ = false;
  bool frameChanged_ = true;
  EventSystem events_;
  Renderer renderer_;
  DrawList drawList_;
  std::vector<RenderItem> renderItems_;
  // The frame was prepared in this frame's render phase and nothing has run since.
  bool prepared_ = false;
  App::HookId inputHook_ = 0;
  App::HookId renderHook_ = 0;
};

}  // namespace engine
