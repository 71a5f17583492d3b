#include "board/RefreshSkill.h"

#include <gtest/gtest.h>

#include <set>

#include "board/BoardHost.h"
#include "board/BoardModel.h"
#include "engine/app/Random.h"

namespace {

using Cell = RefreshSkill::Cell;
using Grid = std::vector<std::vector<int>>;  // rows from the top; 0 is an empty cell

// A board laid out as `grid`, its list sorted as the skill sorts it.
class RefreshSkillTest : public testing::Test {
 protected:
  std::vector<CellItem*> Sorted(const Grid& grid) {
    for (int r = 0; r < static_cast<int>(grid.size()); ++r) {
      for (int c = 0; c < static_cast<int>(grid[r].size()); ++c) {
        if (grid[r][c] != 0)
          board.LoadItem(ItemInfo(static_cast<DetailType>(grid[r][c]), c, r));
      }
    }
    board.SortCellItems();
    std::vector<CellItem*> sorted;
    for (const auto& item : board.GetCellItemList())
      sorted.push_back(item.get());
    return sorted;
  }

  BoardHost host;
  BoardModel board{host};
};

// Every cell once, the ten smallest in the top rows in ascending order, the two largest lower
// kinds where the pairing left them, every other lower tile on a cell of that group.
void ExpectRefreshed(const std::vector<CellItem*>& sorted, const std::vector<Cell>& cells) {
  ASSERT_EQ(cells.size(), sorted.size());
  std::set<std::pair<int, int>> distinct;
  for (const Cell& cell : cells)
    distinct.insert({cell.x, cell.y});
  EXPECT_EQ(distinct.size(), cells.size()) << "no two tiles share a cell";
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(cells[j], (Cell{j % 5, j / 5})) << "smallest tile " << j;
    if (j > 0) {
      EXPECT_LE(sorted[j - 1]->Id(), sorted[j]->Id());
    }
  }
}

TEST_F(RefreshSkillTest, FullBoardFillsTheTopRowsAndKeepsTheTwoLargestLowerKinds) {
  const Grid grid = {{64, 2, 8, 4, 2},
                     {4, 1024, 2, 8, 16},
                     {128, 32, 256, 16, 8},
                     {8, 512, 16, 32, 64},
                     {1024, 2, 128, 512, 32}};
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    board.ClearCellItems();
    const std::vector<CellItem*> sorted = Sorted(grid);
    engine::Random::Seed(seed);
    const std::optional<std::vector<Cell>> cells = RefreshSkill::Plan(sorted, 5);
    ASSERT_TRUE(cells);
    ExpectRefreshed(sorted, *cells);

    // The 1024 and the 64 of the top rows trade cells with the lower 2 and 8 that rise; the
    // lower kinds are then 16..1024, so 512 and 1024 stay and the rest shuffle among their cells.
    std::multiset<std::pair<int, int>> before, after;
    for (size_t i = 10; i < sorted.size(); ++i) {
      const CellItem& item = *sorted[i];
      const Cell now = (*cells)[i];
      const bool movedByPairing = item.y < 2;
      if (item.Id() >= 512) {
        if (!movedByPairing) {
          EXPECT_EQ(now, (Cell{item.x, item.y})) << item.Id() << " keeps its cell";
        } else {
          EXPECT_GE(now.y, 2) << "took the cell of a tile that rose";
        }
      } else {
        after.insert({now.x, now.y});
        if (!movedByPairing)
          before.insert({item.x, item.y});
      }
    }
    EXPECT_EQ(after.size(), 11u);
    for (const auto& cell : before)
      EXPECT_EQ(after.count(cell), 1u) << "the shuffled tiles stay on their group's cells";
  }
}

TEST_F(RefreshSkillTest, FewerThanThreeLowerKindsMovesOnlyTheSmallest) {
  const Grid grid = {{8, 8, 4, 4, 2},
                     {2, 4, 8, 2, 4},
                     {16, 32, 16, 32, 16},
                     {32, 16, 32, 16, 32},
                     {16, 16, 32, 32, 16}};
  const std::vector<CellItem*> sorted = Sorted(grid);
  const std::optional<std::vector<Cell>> cells = RefreshSkill::Plan(sorted, 5);
  ASSERT_TRUE(cells);
  ExpectRefreshed(sorted, *cells);
  for (size_t i = 10; i < sorted.size(); ++i)
    EXPECT_EQ((*cells)[i], (Cell{sorted[i]->x, sorted[i]->y})) << "lower tile " << i;
}

TEST_F(RefreshSkillTest, EmptyTopCellCannotPairUp) {
  const Grid grid = {
      {2, 2, 2, 2, 0}, {2, 2, 2, 2, 2}, {4, 8, 16, 32, 64}, {4, 8, 16, 32, 64}, {4, 8, 16, 32, 64}};
  EXPECT_FALSE(RefreshSkill::Plan(Sorted(grid), 5));
}

}  // namespace
