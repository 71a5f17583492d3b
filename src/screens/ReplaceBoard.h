#pragma once

#include "screens/BoardLink.h"

class BaseItem;

// What the replace skill's window offers for a tapped tile.
class IItemPicker {
 public:
  virtual ~IItemPicker() = default;
  virtual void ShowItems(BaseItem& baseItem) = 0;
};

// The board screen as the replace skill's window works on it.
class IReplaceBoard {
 public:
  virtual ~IReplaceBoard() = default;
  // The tiles tapped while the skill waits go to `picker`, a part of `owner`, while `owner` lives;
  // nullptr for neither takes the picker off.
  virtual void SetItemPicker(engine::Component* owner, IItemPicker* picker) = 0;
  // The outline follows `tile` until it is gone or the outline is taken off (nullptr).
  virtual void MarkTile(BaseItem* tile) = 0;
  // The skill's wait is over: no outline, no picker.
  virtual void EndReplace() = 0;
};

using ReplaceBoardLink = BoardLink<IReplaceBoard>;
