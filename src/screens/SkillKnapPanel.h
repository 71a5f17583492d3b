#pragma once

#include <any>

#include "screens/KnapBoard.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The knapsack skill's window: open while the board waits for the tile to remove. However it
// goes away, the skill ends on the board it was handed at open (a KnapBoardLink) and counts as
// used once.
class SkillKnapPanel : public UIBase {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  // Binds the window's close control.
  void OnCreate() override;
  // `data` holds the board's KnapBoardLink.
  void Open(const std::any& data) override;
  void OnDisable() override;

 private:
  KnapBoardLink board_;
};
