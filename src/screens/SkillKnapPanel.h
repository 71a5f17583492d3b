#pragma once

#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The knapsack skill's window: open while the board waits for the tile to remove. However it
// goes away, the skill ends and counts as used once.
class SkillKnapPanel : public UIBase {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  // Binds the window's close control.
  void OnCreate() override;
  void OnDisable() override;
};
