#include <gtest/gtest.h>

#include <vector>

#include "board/BoardFixture.h"
#include "board/GameFixture.h"
#include "player/DataMgr.h"
#include "screens/GamePanel.h"
#include "ui/UIMgr.h"

namespace {

// Two games in one process, each in an app and a data folder of its own: a turn, a window and a
// save in one leave the other's profile, board, windows, events and saved file as they were. A
// run's calls between frames reach the game of the context current then, so each is entered.
TEST(TwoGamesTest, EachGameKeepsItsOwnProfileBoardWindowsAndSave) {
  const std::vector<int> firstBoard = test::Filler(8, {{0, 0}, {1, 0}});
  const std::vector<int> secondBoard = test::Filler(16, {{3, 3}, {4, 3}});
  test::GameRun first;
  first.StoreProfile(3, test::GameRun::Rows(firstBoard), 100);
  first.Boot();
  test::GameRun second;
  second.StoreProfile(4, test::GameRun::Rows(secondBoard), 500);
  second.Boot();
  second.RunUntilFree();

  first.Enter();
  first.RunUntilFree();
  DataMgr* firstData = &DataMgr::Instance();
  GamePanel* firstPanel = GamePanel::Instance();
  EXPECT_EQ(first.Profile().currLevel, 3);
  EXPECT_EQ(first.Kinds(), firstBoard);
  first.TapCell(0, 0);
  first.RunUntilFree();
  const std::vector<int> played = first.Kinds();
  EXPECT_NE(played, firstBoard) << "the pair of 8s merged";
  EXPECT_GT(first.Profile().currScore, 100);
  UIMgr::Instance().Open(UIType::AchivePanel);
  first.Run(1);
  EXPECT_TRUE(UIMgr::Instance().IsOpen(UIType::AchivePanel));

  second.Enter();
  EXPECT_NE(&DataMgr::Instance(), firstData);
  EXPECT_NE(GamePanel::Instance(), firstPanel);
  EXPECT_EQ(second.Profile().currLevel, 4);
  EXPECT_EQ(second.Profile().currScore, 500);
  EXPECT_EQ(second.Kinds(), secondBoard);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
  EXPECT_TRUE(second.journal.empty()) << "the first game's events reached no listener here";
  EXPECT_FALSE(first.journal.empty());

  first.app.SetPaused(true);
  second.app.SetPaused(true);
  EXPECT_EQ(first.StoredKinds(), played);
  EXPECT_EQ(second.StoredKinds(), secondBoard);
}

}  // namespace
