#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/ItemInfo.h"

// Where a new board's contents come from, checked before the board is built, so a bad source
// is an error line and never a broken board.
class BoardSource {
 public:
  // The text asset of a guide level's board: "Level1", "Level2".
  static std::string GuideAssetName(int level);
  // The guide board of `level`: `cells` kinds of 2..2048 row by row; nothing, with an error line
  // naming the asset, when it is missing, unreadable, of another length or holds another kind.
  static std::optional<std::vector<int>> LoadGuideList(int level, int cells);
  // Whether a saved board fills a columns × rows board: one number tile in every cell.
  static bool Fits(const std::vector<ItemInfo>& itemInfos, int columns, int rows,
                   std::string* why = nullptr);
};
