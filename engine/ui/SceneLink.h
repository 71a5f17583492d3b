#pragma once

#include <string>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"

namespace engine {

// A way from one scene to another: a click on `button`, or Escape while the scene is the
// front-most thing that takes taps, starts loading the scene `scene` (SceneLoad). Sits on the
// scene's canvas root, where Escape looks for a handler (the demo scenes' back buttons).
class SceneLink : public Component, public CancelHandler {
 public:
  Handle<Button> button;
  std::string scene;

  void OnCreate() override;
  // Escape: as a click on the button.
  void OnCancel() override;
};

}  // namespace engine
