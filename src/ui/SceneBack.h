#pragma once

#include <string>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"

// The way back from a developer scene: its button, or Escape when the scene is the front-most
// thing that takes taps, changes to the scene `scene`. Sits on the scene's canvas root, where
// Escape looks for a handler.
class SceneBack : public engine::Component, public engine::CancelHandler {
 public:
  engine::Handle<engine::Button> button;
  std::string scene = "DevEntry";

  void OnCreate() override;
  // Escape: as a click on the button.
  void OnCancel() override;
};
