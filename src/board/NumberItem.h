#pragma once

#include "board/BaseItem.h"

// A tile of kinds 2..2048: its picture is the sprite "bg_style1_<value>" of the main atlas.
class NumberItem : public BaseItem {
 public:
  using BaseItem::Show;
  void Show(const ItemInfo& info) override;
  void Spawn() override { BaseItem::Spawn(); }
  void Unspawn() override { BaseItem::Unspawn(); }
};
