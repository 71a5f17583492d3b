#pragma once

#include "board/BaseItem.h"

// The dollar tile of a guide level's last board: shows its amount; a tap collects the board.
class DollarItem : public BaseItem {
 public:
  using BaseItem::Show;
  void Show(const ItemInfo& info) override;
};
