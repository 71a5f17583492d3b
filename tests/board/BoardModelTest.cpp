#include "board/BoardModel.h"

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "engine/log/Log.h"

namespace {

using test::Cell;

class BoardModelTest : public test::BoardFixture {};

TEST_F(BoardModelTest, GuideListFillsRowByRowAndSkipsUnknownKinds) {
  std::vector<int> values(25, 2);
  values[1] = 4;
  values[7] = 4096;
  values[8] = 3;
  engine::LogCapture log;

  board.CreateCells(values);

  EXPECT_EQ(board.GetCellItemList().size(), 23u);
  EXPECT_EQ(test::CellOf(*board.GetCellItemList()[1]), (Cell{1, 0}));
  EXPECT_EQ(board.GetCellItemList()[1]->Id(), 4);
  EXPECT_EQ(board.GetBaseItem(2, 1), nullptr);
  EXPECT_EQ(board.GetBaseItem(3, 1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no tile of kind 4096 at (2, 1)"));
  EXPECT_TRUE(host.phases.empty());
  EXPECT_FALSE(board.isTweening);

  board.ClearCellItems();
  board.CreateCells(std::vector<int>{2, 4});
  EXPECT_EQ(board.GetCellItemList().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a guide board needs 25 values, got 2"));
}

TEST_F(BoardModelTest, SavedBoardLoadsColumnByColumnAndDropsIn) {
  host.motions = true;
  const std::vector<ItemInfo> saved{{DetailType::Number8, 1, 0},
                                    {DetailType::Number2, 0, 3},
                                    {DetailType::Number4, 0, 1},
                                    {DetailType::Number16, 7, 7}};

  board.CreateCells(saved);

  EXPECT_EQ(host.loaded, (std::vector<ItemInfo>{{DetailType::Number4, 0, 1},
                                                {DetailType::Number2, 0, 3},
                                                {DetailType::Number8, 1, 0}}));
  EXPECT_TRUE(board.isTweening);
  EXPECT_EQ(board.Turn().phase, BoardPhase::Entry);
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
  EXPECT_EQ(test::CellOf(*board.GetCellItemList()[1]), (Cell{0, 1}));

  board.ClearCellItems();
  board.initCreateList = {32};
  board.CreateCells(std::vector<ItemInfo>{});
  EXPECT_EQ(Kinds(), std::vector<int>(25, 32));
}

TEST(BoardModelRules, RandomListByBaseValue) {
  struct Case {
    int num;
    std::vector<int> candidates;
  };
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
  Build(2, {{2, 2}, {3, 3}, {2, 3}, {1, 2}, {0, 2}, {2, 1}});

  const std::vector<CellItem*> group = board.GetLinkItem(At(2, 2));

  std::vector<Cell> cells;
  for (const CellItem* member : group)
    cells.push_back(test::CellOf(*member));
  EXPECT_EQ(cells, (std::vector<Cell>{{2, 1}, {1, 2}, {2, 3}, {0, 2}, {3, 3}}));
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
  while (board.Turn().phase != BoardPhase::None)
    board.OnPhaseEnded();
  board.ClearCellItems();
  EXPECT_TRUE(board.GetCellItemList().empty());
  EXPECT_EQ(host.givenBack.size(), 26u);
}

}  // namespace
