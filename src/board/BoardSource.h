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
  // A saved board made fit for a columns × rows board, keeping every good tile. An entry off the
  // board, of a kind that is no number tile, or a second one for a cell is dropped. A cell left
  // without a tile that way is filled as a turn's refill fills a removed cell: the tiles above it
  // fall, and new tiles drawn from the candidates of the board's smallest tile enter the top of
  // the column. A cell that had no entry at all stays empty while some tap can still merge; when
  // none can, every empty cell is filled the same way. One note per entry dropped and one for the
  // filling, in `notes`; a board that needs nothing comes back as it was, in the same order, and
  // so does the empty list (a fresh board is made from it).
  static std::vector<ItemInfo> Mend(const std::vector<ItemInfo>& itemInfos, int columns, int rows,
                                    std::vector<std::string>* notes = nullptr);
};
