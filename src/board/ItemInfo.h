#pragma once

#include "board/DetailType.h"

// One board cell as a record: the saved form of a tile and the description a tile is made from.
struct ItemInfo {
  DetailType itemDetailType = DetailType{};
  int x = 0;
  int y = 0;

  ItemInfo() = default;
  ItemInfo(DetailType detailType, int column, int row)
      : itemDetailType(detailType), x(column), y(row) {}

  bool operator==(const ItemInfo&) const = default;

  template <class Out>
  void PrintFields(Out& out) const {
    out("itemDetailType", static_cast<int>(itemDetailType));
    out("x", x);
    out("y", y);
  }
};

// A dollar tile's record: adds the amount written on it.
struct DollarInfo : ItemInfo {
  float num = 0;

  DollarInfo(DetailType detailType, int column, int row, float amount)
      : ItemInfo(detailType, column, row), num(amount) {}

  template <class Out>
  void PrintFields(Out& out) const {
    ItemInfo::PrintFields(out);
    out("num", num);
  }
};
