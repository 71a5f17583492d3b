#pragma once

#include <any>

#include "board/BaseItem.h"
#include "engine/object/Object.h"
#include "screens/ReplaceBoard.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The replace skill's window: open while the board waits for a tile; it then outlines the tile
// and offers the values 2, 4, 8, 16, 32 less the tile's own, and the chosen one becomes the
// tile's. However the window goes away, the skill ends and counts as used once. It works on the
// board it is handed at open (a ReplaceBoardLink); opened without one it shows its frame and
// changes nothing.
class SkillReplacePanel : public UIBase, public IItemPicker {
 public:
  // The container of the choice buttons and the template of one (a button with an image).
  engine::Handle<engine::Node> parent;
  engine::Handle<engine::Node> child;

  static constexpr int kChoices[] = {2, 4, 8, 16, 32};

  // The kind and its fields, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  // Binds the window's close control.
  void OnCreate() override;
  // Only the frame shows until a tile is tapped; `data` holds the board's ReplaceBoardLink.
  void Open(const std::any& data) override;
  // The choices for `baseItem`; a later tap on another tile offers that tile's instead.
  void ShowItems(BaseItem& baseItem) override;
  void OnDisable() override;

 private:
  void Choose(int value);

  engine::Handle<BaseItem> target_;
  ReplaceBoardLink board_;
};
