#pragma once

#include "ui/UIBase.h"

// The knapsack skill's window: open while the board waits for the tile to remove. However it
// goes away, the skill ends and counts as used once.
class SkillKnapPanel : public UIBase {
 public:
  void OnDisable() override;
};
