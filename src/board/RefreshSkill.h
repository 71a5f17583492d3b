#pragma once

#include <optional>
#include <vector>

#include "board/CellItem.h"

// The refresh skill's rearrangement of a board, worked out on the tiles' records: the ten
// smallest tiles fill the top two rows in ascending order, the tiles of the two largest kinds of
// the lower rows keep their cells and the other lower tiles trade cells at random.
class RefreshSkill {
 public:
  struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
  };

  // `sorted` is the board's tile list sorted by kind, ascending; `columns` the board's width.
  // Gives the new cell of every tile of `sorted`, in the same order, or nothing when the top two
  // rows and the ten smallest tiles do not pair up (a board with empty cells). The shuffle draws
  // from engine::Random.
  static std::optional<std::vector<Cell>> Plan(const std::vector<CellItem*>& sorted, int columns);

  static constexpr size_t kSmallestCount = 10;
  static constexpr int kTopRows = 2;
  // The rows of the smallest tiles are counted in fives, whatever the board's width.
  static constexpr int kRowLength = 5;
};
