// The board screen in the real game: boards from their sources, turns played on the simulated
// clock, yields reaching the profile, the guide levels with their finger and dollar boards.
#include "screens/GamePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardFixture.h"
#include "board/GameFixture.h"
#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/ui/Label.h"
#include "screens/RewardShowUI.h"

namespace {

using test::GameFixture;

// A missing image or sprite gives an empty name, so the comparison in the test fails instead of
// the call crashing.
std::string SpriteOf(const BaseItem& item) {
  const engine::Sprite* sprite = item.bgImg ? item.bgImg->GetSprite().get() : nullptr;
  return sprite != nullptr ? sprite->name : "";
}

// The list also holds images that are not in flight, so its size says nothing; a flight is an
// image that is active now.
size_t ActiveFlights() {
  const auto& images = RewardShowUI::Instance()->mFlyDollars;
  return static_cast<size_t>(std::count_if(images.begin(), images.end(), [](const auto& image) {
    return image && image->ActiveSelf();
  }));
}

class GamePanelTest : public GameFixture {
 protected:
  // Plays the guide board by the finger until it turns into dollars; the number of taps.
  int PlayGuideByFinger() {
    int taps = 0;
    // The guide's last merge ends in the finger's cell (3, 2), so a dollar tile there marks the
    // end. The null check stops the loop when that cell is empty, and the limit of 10 when the
    // board makes no progress.
    while (Board().GetBaseItem(3, 2) != nullptr &&
           Board().GetBaseItem(3, 2)->detailType != DetailType::Dollar && taps < 10) {
      EXPECT_TRUE(Panel()->fingerParent->ActiveSelf()) << "the finger leads every turn";
      TapNode(Panel()->fingerBtn->GetNode());
      // The finger is hidden while a turn plays, so the next tap has to wait until the board is
      // free.
      RunUntilFree();
      ++taps;
    }
    return taps;
  }
  void CollectDollars() {
    TapCell(0, 0);
    Run(1.8);
  }
};

TEST_F(GamePanelTest, ANewPlayerStartsOnTheFirstGuideBoardLedByTheFinger) {
  Boot();
  EXPECT_EQ(DataMgr::Instance().CurrLevel(), 1);
  EXPECT_EQ(Kinds(), GuideList(1));
  EXPECT_FALSE(Board().isTweening) << "a guide board does not drop in";
  for (BaseItem* item : Panel()->GetCellItemList()) {
    EXPECT_EQ(SpriteOf(*item), "bg_style1_" + std::to_string(item->Id()));
    EXPECT_EQ(item->GetNode().AnchoredPosition(), Panel()->GetPos(item->x, item->y));
  }
  ASSERT_TRUE(Panel()->fingerParent->ActiveInHierarchy());
  // World positions are compared because the finger and the tile may hang under different parents.
  EXPECT_EQ(Panel()->fingerBtn->GetNode().WorldPosition(),
            Panel()->GetBaseItem(3, 2)->GetNode().WorldPosition());
  // The receiver covers what lies around the board, which keeps a new player from tapping the HUD;
  // InputCatcherTest below checks the effect.
  EXPECT_TRUE(Panel()->hitReceiver->IsActiveAndEnabled());
}

TEST_F(GamePanelTest, TheFingerReplaysTheTileAtItsCellAndStaysThere) {
  Boot();
  // Taken before the tap, because the finger has to come back to this very place once the turn is
  // over.
  const glm::vec3 at = Panel()->fingerBtn->GetNode().WorldPosition();
  const int before = Board().GetBaseItem(3, 2)->Id();
  TapNode(Panel()->fingerBtn->GetNode());
  EXPECT_TRUE(Board().isTweening) << "the finger's tap started the tile's turn";
  EXPECT_FALSE(Panel()->fingerParent->ActiveSelf()) << "hidden while the turn plays";
  RunUntilFree();
  // The tapped tile keeps its cell and doubles, while the other members of its group are removed.
  EXPECT_EQ(Board().GetBaseItem(3, 2)->Id(), before * 2);
  EXPECT_TRUE(Panel()->fingerParent->ActiveSelf());
  EXPECT_EQ(Panel()->fingerBtn->GetNode().WorldPosition(), at);
  EXPECT_TRUE(Profile().itemInfos.empty()) << "no snapshot in a guide level";
}

TEST_F(GamePanelTest, BothGuideLevelsEndInDollarBoardsThatPayAndLeadToAFreshBoard) {
  Boot();
  // The levels run in one session: collecting the dollars of level 1 lays out the guide board of
  // level 2, so the order matters.
  for (const int level : {1, 2}) {
    SCOPED_TRACE(level);
    PlayGuideByFinger();
    ASSERT_EQ(Board().GetCellItemList().size(), 25u) << "the last tile became a dollar board";
    for (BaseItem* item : Panel()->GetCellItemList()) {
      ASSERT_EQ(item->detailType, DetailType::Dollar);
      EXPECT_EQ(SpriteOf(*item), "tile_dollar");
      EXPECT_EQ(item->textName->Text(), "50");
    }
    // Drops the entries of the guide's own merges, so that the journal below holds the collection
    // alone.
    journal.clear();
    TapCell(0, 0);
    for (BaseItem* item : Panel()->GetCellItemList())
      EXPECT_FALSE(item->GetNode().ActiveSelf()) << "every dollar tile flies at once";
    EXPECT_EQ(ActiveFlights(), 25u);
    // The flights take between 1.6 and 1.8 s. Level, gold and the next board must wait for them,
    // or the board would change under tiles still in the air.
    Run(1.6);
    EXPECT_EQ(DataMgr::Instance().CurrLevel(), level) << "nothing before the flights land";
    Run(0.2);
    EXPECT_EQ(DataMgr::Instance().CurrLevel(), level + 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Level(+1)", "Gold(+1250)", "GuideEnd"}))
        << "the dollar tiles only fly; the collection pays in one step";
    // 25 tiles of 50 make 1250 a level, so the total is 1250 after the first level and 2500 after
    // the second.
    EXPECT_EQ(DataMgr::Instance().playerInfo.gold, 1250 * level);
  }
  EXPECT_EQ(Board().GetCellItemList().size(), 25u);
  EXPECT_TRUE(Board().isTweening) << "the fresh board drops in";
  EXPECT_FALSE(Panel()->fingerParent->ActiveSelf());
  EXPECT_FALSE(Panel()->hitReceiver->IsActiveAndEnabled());
  EXPECT_TRUE(Profile().itemInfos.empty());
}

TEST_F(GamePanelTest, AStrandedGuideBoardIsLaidOutAgainAfterAPause) {
  Boot();
  // Merging away from the finger's cell: an isolated 8 and the 16 of the other 8s remain.
  for (const auto& [c, r] : {std::pair{0, 4}, {0, 4}, {0, 0}}) {
    TapCell(c, r);
    RunUntilFree();
  }
  // No two neighbours are alike any more, so no tap can start a turn. The finger has nothing to
  // lead to and is hidden.
  ASSERT_TRUE(Board().IsStranded());
  EXPECT_FALSE(Panel()->fingerParent->ActiveSelf());
  // Stops 0.1 s short of the pause and then runs 0.2 s, so the two checks stand on either side of
  // the moment the board is laid out again.
  Run(GamePanel::kStrandedPause - 0.1);
  EXPECT_TRUE(Board().IsStranded()) << "the player sees the dead end for a moment";
  Run(0.2);
  EXPECT_EQ(Kinds(), GuideList(1));
  EXPECT_TRUE(Panel()->fingerParent->ActiveSelf());
  EXPECT_EQ(PlayGuideByFinger(), 3) << "and can play it through";
}

// When a turn's steps happened, in seconds after the tap's frame.
struct Timeline {
  // -1 means not seen. A step that does not happen keeps it and fails the comparison with its
  // expected time.
  double doubled = -1;
  double free = -1;
  // The first moment each tracked tile left its place.
  std::vector<double> moved;
};

// Measures a turn from outside, by watching tile ids and positions frame by frame, so the tests
// hold the timing the player sees and not the board's inner phases.
class TurnTimelineTest : public GamePanelTest {
 protected:
  // Taps (c, r) and samples every frame until the board is free.
  Timeline Play(int c, int r, const std::vector<std::pair<int, int>>& tracked) {
    std::vector<engine::Handle<BaseItem>> items;
    std::vector<glm::vec2> start;
    for (const auto& [tc, tr] : tracked) {
      items.emplace_back(Panel()->GetBaseItem(tc, tr));
      start.push_back(items.back()->GetNode().AnchoredPosition());
    }
    // Tiles are picked up before the tap, since afterwards the cells may hold others. The tapped
    // tile is followed by its handle until its id is twice the starting kind.
    engine::Handle<BaseItem> tapped = Panel()->GetBaseItem(c, r);
    const int kind = tapped->Id();
    Timeline timeline;
    timeline.moved.assign(tracked.size(), -1);
    TapCell(c, r);
    // Without a turn the loop below would not run and the times would all stay at -1; this check
    // names the cause first.
    EXPECT_TRUE(Board().isTweening);
    // t is the time at the end of the step, so a tile that sets off at once is seen at kStep and
    // not at 0. The 3 s limit ends the loop when the board stays locked.
    for (double t = kStep; t < 3.0 && Board().isTweening; t += kStep) {
      app.Step(kStep);
      if (timeline.doubled < 0 && tapped->Id() == kind * 2)
        timeline.doubled = t;
      for (size_t i = 0; i < items.size(); ++i) {
        // Records the first departure and no later one; a tile may go on moving in the frames that
        // follow.
        if (timeline.moved[i] < 0 && items[i]->GetNode().AnchoredPosition() != start[i])
          timeline.moved[i] = t;
      }
      if (!Board().isTweening)
        timeline.free = t;
    }
    return timeline;
  }
};

TEST_F(TurnTimelineTest, WavesFarthestFirstThenDoublingThenOneDropAndOneRefill) {
  // A chain of 2s up column 0 into the tapped 2 at (0, 4): members 3, 2 and 1 steps away.
  StoreProfile(3, Rows(test::Filler(2, {{0, 1}, {0, 2}, {0, 3}, {0, 4}})));
  Boot();
  RunUntilFree();
  const Timeline turn = Play(0, 4, {{0, 1}, {0, 2}, {0, 3}, {0, 0}});
  constexpr double kFrame = GameFixture::kStep;
  // Each wave is its 0.16 s move plus up to a frame before the next one begins.
  EXPECT_NEAR(turn.moved[0], 0.0, 2 * kFrame) << "the farthest member moves first";
  EXPECT_NEAR(turn.moved[1], 0.16, 2 * kFrame);
  EXPECT_NEAR(turn.moved[2], 0.32, 4 * kFrame);
  EXPECT_NEAR(turn.doubled, 0.48, 5 * kFrame) << "the tapped tile doubles after the last wave";
  EXPECT_NEAR(turn.moved[3], turn.doubled, 2 * kFrame) << "the tile above falls right after";
  EXPECT_NEAR(turn.free - turn.doubled, 0.1 + 0.1, 3 * kFrame) << "one drop, one refill";
  EXPECT_EQ(Kinds()[20], 4);
  EXPECT_EQ(Panel()->GetBaseItem(0, 3)->Id(), 64) << "the 64 fell three rows";
  EXPECT_EQ(Panel()->GetBaseItem(0, 3)->GetNode().AnchoredPosition(), Panel()->GetPos(0, 3));
}

TEST_F(TurnTimelineTest, NoDropWhenNothingStandsAboveTheRemovedCells) {
  StoreProfile(3, Rows(test::Filler(2, {{0, 0}, {1, 0}})));
  Boot();
  RunUntilFree();
  const Timeline turn = Play(1, 0, {});
  constexpr double kFrame = GameFixture::kStep;
  EXPECT_NEAR(turn.doubled, 0.16, 3 * kFrame);
  EXPECT_NEAR(turn.free - turn.doubled, 0.1, 3 * kFrame) << "the refill slides in at once";
  for (BaseItem* item : Panel()->GetCellItemList()) {
    EXPECT_EQ(item->GetNode().AnchoredPosition(), Panel()->GetPos(item->x, item->y));
    EXPECT_TRUE(item->GetNode().ActiveSelf());
  }
  EXPECT_EQ(Panel()->GetCellItemList().size(), 25u);
}

TEST_F(TurnTimelineTest, TapsDuringATurnAreRefused) {
  StoreProfile(3, Rows(test::Filler(2, {{0, 0}, {1, 0}})));
  Boot();
  RunUntilFree();
  TapCell(1, 0);
  const std::vector<ItemInfo> saved = Profile().itemInfos;
  TapCell(1, 0);
  RunUntilFree();
  EXPECT_EQ(journal, std::vector<std::string>{"Score(+4)"}) << "one turn, 2 x 1 x 2 points";
  EXPECT_EQ(Profile().itemInfos, saved) << "the refused tap took no snapshot";
}

TEST_F(GamePanelTest, ANewBoardDropsInRowByRowAndIsBusyUntilTheLastRowLands) {
  // No saved cells are stored, so a random board is made. Level 3 is the first level after the two
  // guide levels, whose boards do not drop in.
  StoreProfile(3, {});
  Boot();
  // The tiles of a row move together, so the first one found speaks for its row. y falls by one
  // cell size per row: row 4 starts at +1 cell and lands at -4 cells.
  const auto rowY = [](int row) {
    for (BaseItem* item : Panel()->GetCellItemList()) {
      if (item->y == row)
        return item->GetNode().AnchoredPosition().y;
    }
    return 0.0f;
  };
  const float cell = Panel()->cellSize;
  EXPECT_FLOAT_EQ(rowY(4), -cell * (4 - 5)) << "every tile starts five rows above its cell";
  // The whole drop takes about 1.0 s for five rows, 0.2 s a row. At 0.25 s row 0 is therefore
  // down, row 1 has just begun and row 2 still waits.
  Run(0.25);
  EXPECT_FLOAT_EQ(rowY(0), 0.0f) << "row 0 has landed";
  EXPECT_GT(rowY(1), -cell) << "row 1 is on its way";
  EXPECT_FLOAT_EQ(rowY(2), -cell * (2 - 5)) << "row 2 has not started";
  // Brings the clock to 0.9 s, shortly before the end, so the tap meets a board on which just the
  // last row is still moving.
  Run(0.65);
  EXPECT_TRUE(Board().isTweening);
  TapCell(0, 0);
  EXPECT_TRUE(journal.empty()) << "taps are refused while the board drops in";
  const double rest = RunUntilFree();
  EXPECT_LT(rest, 0.2) << "free at about 1.0 s";
  EXPECT_FLOAT_EQ(rowY(4), -cell * 4);
}

TEST_F(GamePanelTest, AShakenTileIsBackOnItsCellWhenATurnStartsWhileItShakes) {
  // A lone 64 at (0, 0); the turn of the 2s at the bottom right moves nothing in its column.
  StoreProfile(3, Rows(test::Filler(2, {{3, 4}, {4, 4}})));
  Boot();
  RunUntilFree();
  BaseItem* lone = Panel()->GetBaseItem(0, 0);
  TapCell(0, 0);
  Frames(1);
  ASSERT_NE(lone->GetNode().AnchoredPosition(), Panel()->GetPos(0, 0)) << "it shakes";
  TapCell(4, 4);
  ASSERT_TRUE(Board().isTweening);
  RunUntilFree();
  EXPECT_EQ(journal, std::vector<std::string>{"Score(+4)"});
  EXPECT_EQ(lone->GetNode().AnchoredPosition(), Panel()->GetPos(0, 0));
}

TEST_F(GamePanelTest, AGroupOfSixPaysScoreThenOneGoldAwardAndFlightPerTile) {
  // A tapped 4 at (2, 2) with five 4s around it: n = 6, a = 2.
  StoreProfile(3, Rows(test::Filler(4, {{2, 0}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}})));
  Boot();
  RunUntilFree();
  TapCell(2, 2);
  RunUntilFree();
  EXPECT_EQ(journal, (std::vector<std::string>{"Score(+24)", "Gold(+20)", "Gold(+20)", "Gold(+20)",
                                               "Gold(+20)", "Gold(+20)", "Gold(+20)"}));
  EXPECT_EQ(Profile().gold, 120) << "the board credits; the flights only show it";
  EXPECT_EQ(ActiveFlights(), 6u);
  Run(1.8);
  EXPECT_EQ(Profile().gold, 120);
  EXPECT_EQ(ActiveFlights(), 0u);
}

TEST_F(GamePanelTest, TheKeyboardHighlightStartsOnTheFingerAndTapsThroughIt) {
  Boot();
  // The first arrow key only places the focus and does not move on from it, so the direction
  // pressed here does not matter for the result.
  Key(engine::Key::Right);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->fingerBtn->GetNode()) << "the finger's cell first";
  engine::Node& ring = *Panel()->focusTran;
  ASSERT_TRUE(ring.ActiveInHierarchy());
  EXPECT_EQ(ring.WorldPosition(), Panel()->GetBaseItem(3, 2)->GetNode().WorldPosition());
  Key(engine::Key::Up);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->GetBaseItem(3, 1)->GetNode());
  EXPECT_EQ(ring.WorldPosition(), Panel()->GetBaseItem(3, 1)->GetNode().WorldPosition());
  // Moves back from (3, 1) to the finger's cell, so that Enter is pressed on the finger and plays
  // the tile beneath it.
  Key(engine::Key::Down);
  Key(engine::Key::Enter);
  EXPECT_TRUE(Board().isTweening) << "Enter played the finger's tile";
  RunUntilFree();
  EXPECT_EQ(Board().GetBaseItem(3, 2)->Id(), 4);
  // Gives the finger time to come back after the turn, since the focus can return to it only once
  // it is shown again.
  Run(0.1);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->fingerBtn->GetNode()) << "back on the finger";
  EXPECT_TRUE(ring.ActiveInHierarchy());
}

TEST_F(GamePanelTest, AKeyboardTurnKeepsTheHighlightOnItsCellAndAPointerTurnDoesNot) {
  std::vector<int> kinds = test::Filler(8, {{1, 0}, {2, 0}});
  kinds[4 * 5 + 3] = kinds[4 * 5 + 4] = 2;
  StoreProfile(3, Rows(kinds));
  Boot();
  RunUntilFree();
  Key(engine::Key::Down);
  Key(engine::Key::Up);
  Key(engine::Key::Up);
  BaseItem* tapped = Panel()->GetBaseItem(2, 0);
  ASSERT_EQ(ui.Events().FocusedNode(), &tapped->GetNode());
  engine::Node& ring = *Panel()->focusTran;
  const glm::vec3 cell = tapped->GetNode().WorldPosition();

  Key(engine::Key::Enter);
  ASSERT_TRUE(Board().isTweening);
  for (int frame = 0; frame < 30 && Board().isTweening; ++frame) {
    Frames(1);
    SCOPED_TRACE(frame);
    EXPECT_TRUE(ring.ActiveInHierarchy()) << "the highlight waits on its cell";
    EXPECT_EQ(ring.WorldPosition(), cell);
  }
  RunUntilFree();
  Frames(1);
  EXPECT_EQ(Panel()->GetBaseItem(2, 0)->Id(), 16);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->GetBaseItem(2, 0)->GetNode())
      << "the focus is back on the cell, not at the top-left";
  EXPECT_TRUE(ring.ActiveInHierarchy());
  EXPECT_EQ(ring.WorldPosition(), cell);
  Key(engine::Key::Left);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->GetBaseItem(1, 0)->GetNode());

  // A tap of the mouse takes the highlight away, and the turn it starts does not bring it back.
  TapCell(4, 4);
  EXPECT_TRUE(Board().isTweening);
  RunUntilFree();
  Frames(1);
  EXPECT_EQ(Panel()->GetBaseItem(4, 4)->Id(), 4);
  EXPECT_EQ(ui.Events().FocusedNode(), nullptr);
  EXPECT_FALSE(ring.ActiveInHierarchy());
}

TEST_F(GamePanelTest, TheKeyboardHighlightFollowsTheFocusOverANormalBoard) {
  StoreProfile(3, {});
  Boot();
  RunUntilFree();
  // The first press shows the highlight, at the centre without a finger, and taps nothing.
  Key(engine::Key::Enter);
  engine::Node* first = ui.Events().FocusedNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, &Panel()->GetBaseItem(2, 2)->GetNode());
  EXPECT_FALSE(Board().isTweening);
  Key(engine::Key::Right);
  EXPECT_EQ(Panel()->focusTran->WorldPosition(),
            Panel()->GetBaseItem(3, 2)->GetNode().WorldPosition());
  // The arrows stay on the board: at its edge they stop, the HUD's buttons are Tab's.
  for (int i = 0; i < 4; ++i)
    Key(engine::Key::Up);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->GetBaseItem(3, 0)->GetNode());
  for (int i = 0; i < 3; ++i)
    Key(engine::Key::Left);
  EXPECT_EQ(ui.Events().FocusedNode(), &Panel()->GetBaseItem(0, 0)->GetNode());
  Key(engine::Key::Space);
  RunUntilFree();
  EXPECT_TRUE(Panel()->focusTran->ActiveInHierarchy() || ui.Events().FocusedNode() == nullptr)
      << "the ring shows exactly while something is focused";
}

class BadGuideBoardTest : public GamePanelTest,
                          public testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(BadGuideBoardTest, IsAnErrorLineAndTheLevelIsPlayedOnARandomBoard) {
  // Replaced before Boot(), which loads the board, and the log capture has to be in place by then
  // as well.
  ReplaceAsset("Level/Level1.json", GetParam());
  engine::LogCapture log;
  Boot();
  EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
    return line.level == engine::LogLevel::Error &&
           line.text.find("guide board Level1") != std::string::npos;
  })) << "an error line names the file";
  EXPECT_EQ(Board().GetCellItemList().size(), 25u);
  EXPECT_TRUE(Board().isTweening) << "a random board drops in";
  // The profile is still a new player's on level 1. A level counts as a guide level only when its
  // board could be read, otherwise the finger and the input catcher would sit on a random board.
  EXPECT_FALSE(Panel()->IsGuideLevel());
  EXPECT_FALSE(Panel()->fingerParent->ActiveSelf());
  EXPECT_FALSE(Panel()->hitReceiver->IsActiveAndEnabled()) << "the HUD stays reachable";
}

// Besides the missing text, the cases are a list of 3 cells instead of 25, text that is not JSON,
// and two lists of the right length with one bad cell in the middle. 3 is not a power of two; 4096
// is one and is refused too.
INSTANTIATE_TEST_SUITE_P(
    Files, BadGuideBoardTest,
    testing::Values(
        std::nullopt, std::optional<std::string>("[2, 4, 8]"),
        std::optional<std::string>("not json"),
        std::optional<std::string>("[2,2,2,2,2, 2,2,2,2,2, 2,2,3,2,2, 2,2,2,2,2, 2,2,2,2,2]"),
        std::optional<std::string>("[2,2,2,2,2, 2,2,2,2,2, 2,2,4096,2,2, 2,2,2,2,2, 2,2,2,2,2]")));

TEST_F(GamePanelTest, ASavedBoardWithBadCellsKeepsItsGoodTilesAndTheProfile) {
  // A pair of 8s on top, a kind out of range at (2, 2), two tiles at (4, 4), the cell (0, 4)
  // missing: the tiles above (2, 2) fall into it, one new tile enters at (2, 0), and the cell
  // without an entry stays empty, since the 8s can still merge.
  const std::vector<int> kinds = test::Filler(8, {{0, 0}, {1, 0}});
  std::vector<ItemInfo> board = Rows(kinds);  // column by column
  board[12].itemDetailType = DetailType{99999};
  board.erase(board.begin() + 4);
  board.emplace_back(DetailType::Number2, 4, 4);
  StoreProfile(3, board, 777);
  engine::LogCapture log;
  Boot();
  std::vector<int> expected = kinds;
  expected[20] = 0;
  expected[12] = kinds[7];
  expected[7] = kinds[2];
  expected[2] = Kinds()[2];
  EXPECT_EQ(Kinds(), expected);
  EXPECT_TRUE(Kinds()[2] == 2 || Kinds()[2] == 4) << "drawn as a refill after an 8";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "entry 11 (kind 99999 at (2, 2))"));
  EXPECT_EQ(Profile().currScore, 777);
  EXPECT_EQ(Profile().currLevel, 3);
}

TEST_F(GamePanelTest, ASavedBoardIsShownAsItWasSaved) {
  const std::vector<int> kinds = test::Filler(8, {{1, 1}, {3, 3}});
  StoreProfile(3, Rows(kinds));
  Boot();
  EXPECT_EQ(Kinds(), kinds);
  EXPECT_TRUE(Board().isTweening) << "and drops in";
}

class InputCatcherTest : public GamePanelTest, public testing::WithParamInterface<int> {};

TEST_P(InputCatcherTest, BlocksTapsOffTheBoardInGuideLevelsOnly) {
  const int level = GetParam();
  StoreProfile(level, {});
  Boot();
  RunUntilFree();
  // A point in the HUD's strip, 60 units from the edge of the 1280 high canvas. The catcher is the
  // panel's own node, so a hit on that node means the tap is swallowed there.
  engine::Node* hud = ui.Events().HitNode({360, 1280 - 60});
  EXPECT_EQ(hud == &Panel()->GetNode(), level != 3) << "the HUD strip is out of reach";
  engine::Node& tile = Panel()->GetBaseItem(0, 0)->GetNode();
  // The tiles must win over the catcher, or the guide board itself could not be played.
  EXPECT_EQ(ui.Events().HitNode(tile.WorldRect().Center()), &tile) << "tiles stay tappable";
}

INSTANTIATE_TEST_SUITE_P(Levels, InputCatcherTest, testing::Values(1, 2, 3));

// A tile whose node dies while its phase plays (its tween dies with it, or its delayed entry call
// finds it gone) leaves the phase to end without it: the board does not stay locked.
class LostTileTest : public GamePanelTest, public testing::WithParamInterface<BoardPhase> {
 protected:
  // A tile the running phase moves: the entry's last tile, else the first the phase lists.
  static const CellItem* MovedTile() {
    const BoardTurn& turn = Board().Turn();
    switch (turn.phase) {
      case BoardPhase::Entry:
        // The last tile to set off in the entry, so its start is still pending when the test
        // destroys it. The other phases are entered with their tiles already listed in the turn.
        return Board().GetBaseItem(4, 4);
      case BoardPhase::Collapse:
        return turn.moves.front().item;
      case BoardPhase::Drop:
        return turn.falls.front().item;
      case BoardPhase::Refill:
        return turn.newItems.front().item;
      case BoardPhase::None:
        break;
    }
    return nullptr;
  }
};

TEST_P(LostTileTest, ThePhaseEndsWithoutItAndTheBoardTakesTheNextTap) {
  // A chain of 2s up column 0 into (0, 4): three waves, the 64 above falls, three tiles refill;
  // a pair of 8s at (2, 2) and (3, 2) for the next turn.
  std::vector<int> kinds = test::Filler(2, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
  kinds[12] = kinds[13] = 8;
  StoreProfile(3, Rows(kinds));
  Boot();
  if (GetParam() != BoardPhase::Entry) {
    RunUntilFree();
    TapCell(0, 4);
    for (int i = 0; i < 200 && Board().Turn().phase != GetParam(); ++i)
      Frames(1);
  }
  ASSERT_EQ(Board().Turn().phase, GetParam());
  BaseItem* view = Panel()->ItemOf(MovedTile());
  ASSERT_NE(view, nullptr);
  engine::World::Destroy(&view->GetNode());

  RunUntilFree(3.0);

  EXPECT_FALSE(Board().isTweening) << "the phase ended without the lost tile";
  const int score = Profile().currScore;
  TapCell(2, 2);
  EXPECT_TRUE(Board().isTweening) << "the next tap starts a turn";
  RunUntilFree();
  EXPECT_GT(Profile().currScore, score);
}

std::string PhaseName(const testing::TestParamInfo<BoardPhase>& phase) {
  constexpr const char* kNames[] = {"None", "Entry", "Collapse", "Drop", "Refill"};
  // Indexed by the enum's value, so the names must stay in the order of BoardPhase. They become
  // part of the test names, which have to be unique within the suite.
  return kNames[static_cast<int>(phase.param)];
}

INSTANTIATE_TEST_SUITE_P(Phases, LostTileTest,
                         testing::Values(BoardPhase::Entry, BoardPhase::Collapse, BoardPhase::Drop,
                                         BoardPhase::Refill),
                         PhaseName);

}  // namespace

// Every save (the pause save here; the minute, focus, quit and signal saves capture the board the
// same way) holds a whole board at every frame: the loaded board while the start builds it, the
// board on screen once it stands, the board before the tap while a turn plays.
class SaveMomentTest : public GamePanelTest {
 protected:
  // Pauses and resumes after each of `frames` frames, or until `until` holds; checks each save.
  template <class Expected, class Until>
  void SaveEveryFrame(int frames, Expected expected, Until until) {
    for (int frame = 0; frame < frames && !until(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      app.SetPaused(true);
      app.SetPaused(false);
      ASSERT_EQ(StoredKinds(), expected());
      Frames(1);
    }
  }
};

TEST_F(SaveMomentTest, EverySaveOfTheStartHoldsTheLoadedBoard) {
  const std::vector<int> kinds = test::Filler(8, {{1, 1}, {3, 3}});
  StoreProfile(4, Rows(kinds));
  ASSERT_TRUE(engine::Template::LoadScene(app.GetWorld(), "Start"));
  SaveEveryFrame(
      300, [&] { return kinds; },
      [] {
        return Panel() != nullptr && !Board().GetCellItemList().empty() && !Board().isTweening;
      });
  EXPECT_EQ(Kinds(), kinds) << "the board stands";
}

TEST_F(SaveMomentTest, EverySaveWhileANewBoardDropsInHoldsTheNewBoard) {
  StoreProfile(4, Rows(test::Filler(2048, {{0, 0}, {1, 0}})));
  Boot();
  RunUntilFree();
  TapCell(0, 0);
  ASSERT_TRUE(Board().isTweening) << "a new board drops in";
  SaveEveryFrame(
      300, [] { return Kinds(); }, [] { return !Board().isTweening; });
}

TEST_F(SaveMomentTest, EverySaveDuringATurnHoldsTheBoardBeforeItsTap) {
  // A chain of 2s up column 0, then a knapsack removal of the 64 at (2, 2).
  StoreProfile(4, Rows(test::Filler(2, {{0, 1}, {0, 2}, {0, 3}, {0, 4}})));
  Boot();
  RunUntilFree();
  for (const bool knapsack : {false, true}) {
    SCOPED_TRACE(knapsack ? "knapsack" : "turn");
    const std::vector<int> before = Kinds();
    if (knapsack)
      Board().StartSkill(BoardSkill::Knapsack);
    TapCell(knapsack ? 2 : 0, knapsack ? 2 : 4);
    ASSERT_TRUE(Board().isTweening);
    SaveEveryFrame(
        300, [&] { return before; }, [] { return !Board().isTweening; });
    EXPECT_NE(Kinds(), before);
  }
}
