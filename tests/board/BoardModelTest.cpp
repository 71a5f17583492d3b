/*
 * Checks the board model's own operations: building from a guide list, saved entries or random
 * draws, finding a group, swapping two tiles and clearing. The fixture joins a real model to a
 * recording host. Phases run through inside the call that starts them unless host.motions is set;
 * then the board stays busy until the test ends each phase with OnPhaseEnded.
 */
#include "board/BoardModel.h"

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/BoardSource.h"
#include "core/BehaviourSingleton.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"

namespace {

using test::Cell;

class BoardModelTest : public test::BoardFixture {};

// Where a new board comes from: a readable guide list makes a guide board without an entry phase;
// anything else drops in, from the saved board mended to fit or, when none is saved, from random
// values.
TEST_F(BoardModelTest, ANewBoardComesFromItsSource) {
  // The guide lists load through the resource manager, a component on the running app.
  Game::Current().managerHost = app.GetWorld().CreateRoot("GameInit");
  // Loaded up front because the table below dereferences it as the expected kinds of the first
  // case.
  const std::optional<std::vector<int>> guide1 = BoardSource::LoadGuideList(1, 25);
  ASSERT_TRUE(guide1.has_value()) << "the shipped guide board of level 1";
  std::vector<ItemInfo> saved;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r)
      saved.emplace_back((c + r) % 2 == 0 ? DetailType::Number64 : DetailType::Number128, c, r);
  }
  std::vector<ItemInfo> offBoard = saved;
  // The 25 good entries have indexes 0 to 24, so this one, at column 7, is the entry 25 named in
  // the expected error.
  offBoard.emplace_back(DetailType::Number2, 7, 0);
  struct Case {
    const char* name;
    std::optional<int> guideLevel;
    const std::vector<ItemInfo>* saved;
    bool guideBoard;
    // Kinds row by row; none for a random board of 2s and 4s.
    const std::vector<int>* kinds;
    // Text of an error that must be logged; null demands a log without errors.
    const char* error;
  };
  std::vector<int> savedKinds;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c)
      savedKinds.push_back((c + r) % 2 == 0 ? 64 : 128);
  }
  // No saved board is an empty list and not a null pointer, since each case's pointer is
  // dereferenced when the board is created.
  const std::vector<ItemInfo> nothing;
  const Case cases[] = {
      {"guide level", 1, &saved, true, &*guide1, nullptr},
      {"guide level without a list", 9, &saved, false, nullptr, "guide board Level9: missing"},
      {"saved board", std::nullopt, &saved, false, &savedKinds, nullptr},
      {"saved board with an entry off it", std::nullopt, &offBoard, false, &savedKinds,
       "the saved board does not fit: entry 25"},
      {"nothing saved", std::nullopt, &nothing, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing hands the old tiles back to the host, which records them, so Forget has to come
    // second.
    board.ClearCellItems();
    host.Forget();
    engine::LogCapture log;

    board.CreateBoard({c.guideLevel, *c.saved});

    EXPECT_EQ(board.IsGuideBoard(), c.guideBoard);
    EXPECT_TRUE(Full());
    if (c.kinds == nullptr) {
      for (int kind : Kinds())
        EXPECT_TRUE(kind == 2 || kind == 4) << kind;
    } else {
      EXPECT_EQ(Kinds(), *c.kinds);
    }
    // A guide board records no phase at all, so the list is checked for being empty before its
    // first element is read.
    const bool entry = !host.phases.empty() && host.phases[0].phase == BoardPhase::Entry;
    EXPECT_EQ(entry, !c.guideBoard) << "anything but a guide board drops in";
    if (c.error != nullptr) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    } else {
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
  }
}

TEST_F(BoardModelTest, GuideListFillsRowByRowAndSkipsUnknownKinds) {
  std::vector<int> values(25, 2);
  values[1] = 4;
  // Index 7 is row 1, column 2, because 1 * 5 + 2 = 7, and index 8 is the cell to its right.
  // Neither value has a tile, so 25 values give 23 tiles and two gaps.
  values[7] = 4096;
  values[8] = 3;
  engine::LogCapture log;

  board.CreateCells(values);

  EXPECT_EQ(board.GetCellItemList().size(), 23u);
  // A guide list is laid row by row, so the second tile stands at column 1 of row 0.
  EXPECT_EQ(test::CellOf(*board.GetCellItemList()[1]), (Cell{1, 0}));
  EXPECT_EQ(board.GetCellItemList()[1]->Id(), 4);
  EXPECT_EQ(board.GetBaseItem(2, 1), nullptr);
  EXPECT_EQ(board.GetBaseItem(3, 1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no tile of kind 4096 at (2, 1)"));
  EXPECT_TRUE(host.phases.empty());
  EXPECT_FALSE(board.isTweening);

  board.ClearCellItems();
  // A list of the wrong length is reported, yet the values it does have still become tiles.
  board.CreateCells(std::vector<int>{2, 4});
  EXPECT_EQ(board.GetCellItemList().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a guide board needs 25 values, got 2"));
}

TEST_F(BoardModelTest, SavedBoardLoadsColumnByColumnAndDropsIn) {
  // Keeps the Entry phase open so that the busy state can be seen before the test ends it.
  host.motions = true;
  const std::vector<ItemInfo> saved{{DetailType::Number8, 1, 0},
                                    {DetailType::Number2, 0, 3},
                                    {DetailType::Number4, 0, 1},
                                    {DetailType::Number16, 7, 7}};

  board.CreateCells(saved);

  // The entries were given out of order; they load by column and then by row, and the one at (7,
  // 7) is left out because it lies off the board.
  EXPECT_EQ(host.loaded, (std::vector<ItemInfo>{{DetailType::Number4, 0, 1},
                                                {DetailType::Number2, 0, 3},
                                                {DetailType::Number8, 1, 0}}));
  EXPECT_TRUE(board.isTweening);
  EXPECT_EQ(board.Turn().phase, BoardPhase::Entry);
  // No entry filled (4, 4), so a tile is put there to have something to tap while the board is
  // busy.
  board.CreateDollar(4, 4);
  EXPECT_EQ(board.Tap(At(4, 4)), TapOutcome::Busy);
  board.OnPhaseEnded();
  EXPECT_FALSE(board.isTweening);
}

TEST_F(BoardModelTest, FreshBoardDrawsEveryCellFromTheCreateList) {
  board.CreateCells(std::vector<ItemInfo>{});
  EXPECT_TRUE(Full());
  for (int kind : Kinds())
    EXPECT_TRUE(kind == 2 || kind == 4) << kind;
  // The second tile is at row 1 of column 0: this path fills column by column, unlike a guide
  // list.
  EXPECT_EQ(test::CellOf(*board.GetCellItemList()[1]), (Cell{0, 1}));

  board.ClearCellItems();
  // With a single value to draw from, the outcome is certain: 25 tiles of 32.
  board.initCreateList = {32};
  board.CreateCells(std::vector<ItemInfo>{});
  EXPECT_EQ(Kinds(), std::vector<int>(25, 32));
}

TEST(BoardModelRules, RandomListByBaseValue) {
  struct Case {
    int num;
    std::vector<int> candidates;
  };
  // From 16 up the list runs from num / 8 to num, so 64 gives 8, 16, 32 and 64. The values 2, 4
  // and 8 share the short list.
  const Case cases[] = {
      {2, {2, 4}},
      {4, {2, 4}},
      {8, {2, 4}},
      {16, {2, 4, 8, 16}},
      {32, {4, 8, 16, 32}},
      {64, {8, 16, 32, 64}},
      {128, {16, 32, 64, 128}},
      {256, {32, 64, 128, 256}},
      {512, {64, 128, 256, 512}},
      {1024, {128, 256, 512, 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    EXPECT_EQ(BoardModel::GetRandomListByNum(c.num), c.candidates);
  }
}

TEST_F(BoardModelTest, GroupSearchFollowsEdgesInListOrder) {
  // The order of these cells has no effect on the result, because Build writes them into a
  // row-by-row list of values first.
  Build(2, {{2, 2}, {3, 3}, {2, 3}, {1, 2}, {0, 2}, {2, 1}});

  const std::vector<CellItem*> group = board.GetLinkItem(At(2, 2));

  std::vector<Cell> cells;
  for (const CellItem* member : group)
    cells.push_back(test::CellOf(*member));
  // The tapped tile is not part of the result. Its direct neighbours come first, by their place in
  // the tile list; then (0, 2), reached through (1, 2), and (3, 3), reached through (2, 3).
  EXPECT_EQ(cells, (std::vector<Cell>{{2, 1}, {1, 2}, {2, 3}, {0, 2}, {3, 3}}));
  // The start positions do include the tapped tile, in front of the five members. A position is
  // the column and the negated row, so (2, 2) becomes (2, -2, 0).
  ASSERT_EQ(board.removesStartPos.size(), 6u);
  EXPECT_EQ(board.removesStartPos[0], glm::vec3(2.0f, -2.0f, 0.0f));
}

TEST_F(BoardModelTest, SwapExchangesCellsAndSnapshotFollowsListOrder) {
  Build(2, {{0, 0}});
  CellItem& a = At(0, 0);
  CellItem& b = At(4, 4);

  board.SwapNumItem(a, b);

  EXPECT_EQ(test::CellOf(a), (Cell{4, 4}));
  EXPECT_EQ(test::CellOf(b), (Cell{0, 0}));
  const std::vector<ItemInfo> infos = board.GetCurrItemInfos();
  // The swap changes the coordinates but not the places in the tile list, so the first entry is
  // still the 2, now at (4, 4).
  EXPECT_EQ(infos.front(), (ItemInfo{DetailType::Number2, 4, 4}));
  EXPECT_EQ(infos.back(), (ItemInfo{DetailType::Number64, 0, 0}));
}

TEST_F(BoardModelTest, ClearingIsRefusedWhileAPhasePlays) {
  host.motions = true;
  Build(2, {{0, 0}, {1, 0}});
  board.Tap(At(0, 0));
  engine::LogCapture log;

  board.ClearCellItems();

  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "ClearCellItems: the board is playing a phase"));
  EXPECT_EQ(board.GetCellItemList().size(), 25u);
  // Ending one phase may start the next, so the loop runs until the turn is over and clearing is
  // allowed.
  while (board.Turn().phase != BoardPhase::None)
    board.OnPhaseEnded();
  board.ClearCellItems();
  EXPECT_TRUE(board.GetCellItemList().empty());
  // One member was merged away during the turn and 25 tiles were cleared afterwards.
  EXPECT_EQ(host.givenBack.size(), 26u);
}

}  // namespace
