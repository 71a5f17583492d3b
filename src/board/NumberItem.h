#pragma once

#include "board/BaseItem.h"

// A tile of kinds 2..2048: its picture is the sprite "bg_style1_<value>" of the main atlas.
class NumberItem : public BaseItem {
 public:
  using BaseItem::Show;
  void Show(const ItemInfo& info) override;
  // Group, turn, skills and the 2048 reset of a tap on a number tile.
  void OnButtonClick() override;
  void Spawn() override { BaseItem::Spawn(); }
  void Unspawn() override { BaseItem::Unspawn(); }
};
