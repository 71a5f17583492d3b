// The operations the HUD and the skill windows call on the board.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/BoardModel.h"
#include "engine/log/Log.h"

namespace {

using test::BoardFixture;

// Checks restarting, refreshing and skill taps on a BoardModel through its return values, its
// flags and the calls the host records. Each test lays out a board with Build and then runs the
// operation. Both refusal cases also check that an error is logged and that nothing changed.
class BoardVerbsTest : public BoardFixture {};

TEST_F(BoardVerbsTest, RestartGivesEveryTileBackAndTheHostBuildsTheNextBoard) {
  Build(2, {{0, 0}});
  // Drops what Build made the host record, so the exact comparisons below see only the restart.
  host.Forget();

  board.Restart();

  EXPECT_EQ(host.givenBack.size(), 25u);
  EXPECT_EQ(host.calls, std::vector<std::string>{"reset"});
  EXPECT_TRUE(Full()) << "the host's reset built a new board";
}

TEST_F(BoardVerbsTest, RestartIsRefusedWhileAPhasePlays) {
  // With motions on, the tap's turn is still playing when Restart arrives.
  host.motions = true;
  Build(2, {{0, 0}, {1, 0}});
  board.Tap(At(0, 0));
  host.Forget();
  engine::LogCapture log;

  board.Restart();

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Restart: the board is playing a phase"));
  EXPECT_TRUE(host.calls.empty()) << "no new board over the running turn";
  EXPECT_TRUE(host.givenBack.empty());
}

TEST_F(BoardVerbsTest, RefreshPutsTheTenSmallestOnTopAndDropsTheBoardIn) {
  // All ten 2s start in rows 3 and 4, so finding them in rows 0 and 1 proves that Refresh moved
  // them.
  Build(2, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}});
  host.motions = true;

  EXPECT_TRUE(board.Refresh());

  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(At(c, 0).Id(), 2);
    EXPECT_EQ(At(c, 1).Id(), 2);
  }
  EXPECT_TRUE(board.isTweening);
  EXPECT_EQ(board.Turn().phase, BoardPhase::Entry);
}

TEST_F(BoardVerbsTest, RefreshOfABoardWithEmptyCellsIsAnErrorAndMovesNothing) {
  Build(2, {});
  board.EnterPool(At(0, 0));
  const std::vector<int> before = Kinds();
  engine::LogCapture log;

  EXPECT_FALSE(board.Refresh());

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "刷新错误！！！"));
  EXPECT_EQ(Kinds(), before);
  EXPECT_FALSE(board.isTweening);
}

TEST_F(BoardVerbsTest, AStartedSkillTakesTheNextTapUntilItEnds) {
  Build(2, {{0, 0}, {1, 0}});
  board.StartSkill(BoardSkill::Replace);
  EXPECT_EQ(board.Tap(At(0, 0)), TapOutcome::Skill);
  board.EndSkill(BoardSkill::Replace);
  board.StartSkill(BoardSkill::Knapsack);
  EXPECT_TRUE(board.isKnabSkilling);
  board.EndSkill(BoardSkill::Knapsack);

  EXPECT_FALSE(board.isReplaceSkilling);
  EXPECT_FALSE(board.isKnabSkilling);
  // The same tile gave Skill earlier; Turn shows that ending both skills restored normal play.
  EXPECT_EQ(board.Tap(At(0, 0)), TapOutcome::Turn);
}

}  // namespace
