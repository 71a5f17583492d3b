/*
 * Checks how BoardSource::Mend turns a saved list of tiles into a playable board. Each case mends
 * a list, spreads the result over 25 cells and compares it with the expected kinds, then mends the
 * result again to show that a second pass changes nothing.
 */
#include "board/BoardSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardModel.h"
#include "engine/app/Random.h"

namespace {

// Negative, so it can be confused neither with 0 for an empty cell nor with the kind of a tile.
constexpr int kNew = -1;

using test::Filler;

// One entry per cell of `kinds` (row by row) that is not 0, column by column, then `extra`.
std::vector<ItemInfo> Entries(const std::vector<int>& kinds, std::vector<ItemInfo> extra = {}) {
  std::vector<ItemInfo> entries;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r) {
      if (const int kind = kinds[static_cast<size_t>(r * 5 + c)]; kind != 0)
        entries.emplace_back(static_cast<DetailType>(kind), c, r);
    }
  }
  // The extras go last, so when two entries share a cell the filler's tile is met first, and that
  // is the one the expected board keeps.
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

TEST(BoardSourceTest, ABoardWithBadCellsKeepsItsGoodTilesAndRefillsTheCellsLeftWithout) {
  struct Case {
    const char* name;
    std::vector<ItemInfo> saved;
    // Row by row; 0 an empty cell, kNew a new tile drawn from the candidates of the smallest tile.
    std::vector<int> mended;
    // How many notes Mend leaves. A dropped entry accounts for one and a refill for another, which
    // is why a bad kind in the middle gives 2 and a mere gap that gets filled gives 1.
    size_t notes;
  };
  // The 64 at (2, 0) and the 128 at (2, 1) fall one row; a new tile enters at (2, 0).
  std::vector<int> fallen = Filler();
  fallen[2] = kNew;
  fallen[7] = 64;
  fallen[12] = 128;
  // A checkerboard with a gap has no two equal neighbours, so no move is left and the gap must be
  // filled.
  std::vector<int> holed = Filler(0, {{2, 2}});
  // The two 8s side by side are a move, so this board may keep its gap at index 12, the cell (2,
  // 2).
  std::vector<int> paired = Filler(8, {{0, 0}, {1, 0}});
  paired[12] = 0;
  const Case cases[] = {
      {"whole", Entries(Filler()), Filler(), 0},
      {"kind out of range", Entries(Filler(99999, {{2, 2}})), fallen, 2},
      {"dollar tile", Entries(Filler(10000, {{2, 2}})), fallen, 2},
      {"two tiles on one cell", Entries(Filler(), {{DetailType::Number2, 2, 2}}), Filler(), 1},
      {"cell off the board", Entries(Filler(), {{DetailType::Number2, 5, 0}}), Filler(), 1},
      {"empty cell of a board that plays on", Entries(paired), paired, 0},
      {"empty cell of a board that cannot", Entries(holed), fallen, 1},
  };
  // Fixes the random draws, as this test runs without the board fixture that would seed them.
  engine::Random::Seed(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> notes;
    const std::vector<ItemInfo> mended = BoardSource::Mend(c.saved, 5, 5, &notes);
    std::vector<int> kinds(25, 0);
    for (const ItemInfo& item : mended) {
      // Asserted before the cell index is computed, since a tile off the board would write outside
      // the 25 kinds.
      ASSERT_TRUE(item.x >= 0 && item.x < 5 && item.y >= 0 && item.y < 5);
      int& kind = kinds[static_cast<size_t>(item.y * 5 + item.x)];
      ASSERT_EQ(kind, 0) << "one tile a cell";
      kind = static_cast<int>(item.itemDetailType);
    }
    // New tiles are expected just in the fallen board, where the smallest tile left is a 64.
    const std::vector<int> candidates = BoardModel::GetRandomListByNum(64);
    for (size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE("cell " + std::to_string(i));
      if (c.mended[i] == kNew) {
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), kinds[i]), candidates.end());
      } else {
        EXPECT_EQ(kinds[i], c.mended[i]);
      }
    }
    // Counted before the second Mend, which is handed the same list of notes.
    EXPECT_EQ(notes.size(), c.notes);
    EXPECT_EQ(BoardSource::Mend(mended, 5, 5, &notes), mended) << "a mended board stays";
  }
  EXPECT_TRUE(BoardSource::Mend({}, 5, 5).empty()) << "no saved board: a fresh one is made";
}

}  // namespace
