#pragma once

#include "ui/UIBase.h"

// The knapsack skill's window: open while the board waits for the tile to remove. However it
// goes away, the skill ends and counts as used once.
class SkillKnapPanel : public UIBase {
 public:
  // Binds the window's close control.
  void OnCreate() override;
  void OnDisable() override;
};
