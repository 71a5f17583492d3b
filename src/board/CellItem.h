#pragma once

#include "board/DetailType.h"
#include "board/ItemInfo.h"

// A tile as the board model keeps it; the screen's tile component mirrors one. The board owns it
// from its creation until it is given back.
struct CellItem {
  DetailType detailType = DetailType{};
  // The cell; rows above the board are negative.
  int x = -1;
  int y = -1;
  // The amount written on a dollar tile.
  float num = 0;
  bool shown = true;

  CellItem() = default;
  CellItem(const CellItem&) = delete;
  CellItem& operator=(const CellItem&) = delete;

  int Id() const { return static_cast<int>(detailType); }
  ItemInfo ToItemInfo() const { return ItemInfo(detailType, x, y); }
};
