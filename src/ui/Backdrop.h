#pragma once

#include "engine/object/Component.h"

namespace engine {
class ComponentRegistry;
}

// A window's backdrop: the dimming or tap-catching layer on a child of the window's root. It
// covers the window root exactly whatever the show style does to the window (a growing or
// sliding window does not carry it along) and fades in as the window shows, out as it leaves.
// Only changes are written, so a shown window's backdrop costs no redraw.
class Backdrop : public engine::Component {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  void OnEnable() override;
  // After the tweens of the frame: the show style has moved the window for this frame.
  void LateUpdate() override;

 private:
  void Follow();
};
