// The HUD's buttons on a level-3 board: the three skills, restart and the guide levels' catcher.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/log/Log.h"
#include "screens/GamePanel.h"
#include "screens/HudFixture.h"
#include "screens/MainPanel.h"
#include "screens/SkillReplacePanel.h"
#include "util/debug/Print.h"

namespace {

using test::Grid;
using test::Level3;

// No tile here has an equal neighbour, so a plain tap changes nothing and a changed cell points to
// the skill or button under test.
const Grid& kBoard = test::kNoGroupBoard;

class HudBoardTest : public test::HudFixture {
 protected:
  // Two seconds are 120 steps of 1/60 s, enough for the board to come to rest. A refresh is
  // refused while `isTweening` is set, so with a shorter wait the first skill tap of a test could
  // do nothing.
  HudBoardTest() : HudFixture(Level3(kBoard)) { Seconds(2); }

  static BoardModel& Board() { return GamePanel::Instance()->Board(); }
  // Rebuilds the board as rows from the top, so that it compares directly with `kBoard`. A cell
  // without a tile stays 0; a tile with a negative coordinate is skipped because it would index
  // outside the grid.
  static Grid Kinds() {
    Grid grid(5, std::vector<int>(5, 0));
    for (const auto& item : Board().GetCellItemList()) {
      if (item->x >= 0 && item->y >= 0)
        grid[item->y][item->x] = item->Id();
    }
    return grid;
  }
  // Takes the column first, while a Grid is indexed by row first: `TapCell(1, 3)` hits
  // `kBoard[3][1]`, the 512.
  void TapCell(int column, int row) {
    Tap(GamePanel::Instance()->GetBaseItem(column, row)->GetNode());
  }
  void TapHud(const char* path) { Tap(At(UIType::MainPanel, path)); }
  // The values the replace window offers, in order.
  static std::vector<int> Offered() {
    // A missing window gives the same empty list as a window that offers nothing, so a test has to
    // assert that the window is open before an empty result means anything.
    auto* window =
        dynamic_cast<SkillReplacePanel*>(UIMgr::Instance().GetUIBase(UIType::SkillReplacePanel));
    std::vector<int> values;
    if (window == nullptr)
      return values;
    engine::Node& choices = *window->parent;
    for (size_t i = 0; i < choices.ChildCount(); ++i) {
      if (!choices.Child(i)->ActiveSelf())
        continue;
      // The value is read from the sprite's name: the prefix has 10 characters, so "bg_style1_16"
      // leaves "16". A name without a number after the prefix makes `std::stoi` throw, which fails
      // the test.
      const std::string& sprite =
          choices.Child(i)->GetComponent<engine::Image>()->GetSprite()->name;
      values.push_back(std::stoi(sprite.substr(std::string("bg_style1_").size())));
    }
    return values;
  }
};

TEST_F(HudBoardTest, RefreshPutsTheTenSmallestOnTopAndCountsASkill) {
  ASSERT_EQ(Kinds(), kBoard);
  TapHud("Skills/Grid_Skill/Btn_Refresh");
  EXPECT_TRUE(Board().isTweening) << "the board drops in again";
  EXPECT_EQ(Data().UsedSkillCount(), 1);
  // The ten smallest tiles are four 2s, two 4s and four 8s. In ascending order they fill row 0
  // with 2, 2, 2, 2, 4 and row 1 with 4, 8, 8, 8, 8. The new values can be read while the tiles
  // still move.
  const Grid after = Kinds();
  EXPECT_EQ(after[0], (std::vector<int>{2, 2, 2, 2, 4}));
  EXPECT_EQ(after[1], (std::vector<int>{4, 8, 8, 8, 8}));
  EXPECT_EQ(after[3][1], 512) << "the two largest lower kinds keep their cells";
  EXPECT_EQ(after[4][3], 512);
  EXPECT_EQ(after[4][0], 1024);

  // The refusal is reported through Print, so printing is on for this tap alone. The switch is
  // static and would otherwise stay on for the tests that follow.
  Print::SetEnabled(true);
  engine::LogCapture log;
  TapHud("Skills/Grid_Skill/Btn_Refresh");
  Print::SetEnabled(false);
  EXPECT_EQ(Data().UsedSkillCount(), 1) << "refused while the board drops in";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "正在动画中~~~~~~~~~~"));
}

TEST_F(HudBoardTest, RefreshOfABoardWithAHoleReportsItAndKeepsTheListSorted) {
  // Sending the tile at column 4, row 0 to the pool leaves 24 tiles for 25 cells. The refresh then
  // logs an error and starts no animation, but the use still counts.
  Board().EnterPool(*Board().GetBaseItem(4, 0));
  engine::LogCapture log;
  TapHud("Skills/Grid_Skill/Btn_Refresh");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "刷新错误！！！"));
  EXPECT_EQ(Data().UsedSkillCount(), 1);
  EXPECT_FALSE(Board().isTweening);
  const auto& list = Board().GetCellItemList();
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a->Id() < b->Id(); }));
}

TEST_F(HudBoardTest, ReplaceOffersTheOtherSmallValuesAndChangesOnlyTheLastTappedTile) {
  TapHud("Skills/Grid_Skill/Btn_Replace");
  Seconds(0.3);  // loaded and slid in
  EXPECT_TRUE(Board().isReplaceSkilling);
  ASSERT_TRUE(UIMgr::Instance().IsOpen(UIType::SkillReplacePanel));
  EXPECT_EQ(Offered(), std::vector<int>{}) << "nothing until a tile is tapped";
  engine::Node& outline = *GamePanel::Instance()->markTran;
  EXPECT_FALSE(outline.ActiveInHierarchy());

  // The choices are 2, 4, 8, 16 and 32 without the tapped tile's own value. 64 is not among them,
  // so five remain; 8 is, so the next tap leaves four.
  TapCell(0, 0);  // 64: all five
  EXPECT_EQ(Offered(), (std::vector<int>{2, 4, 8, 16, 32}));
  TapCell(2, 0);  // 8: the fifth choice is hidden
  EXPECT_EQ(Offered(), (std::vector<int>{2, 4, 16, 32}));
  Frames(1);
  ASSERT_TRUE(outline.ActiveInHierarchy()) << "the tile that will change is outlined";
  EXPECT_EQ(outline.WorldPosition(),
            GamePanel::Instance()->GetBaseItem(2, 0)->GetNode().WorldPosition());

  const int score = Data().CurrScore();
  auto* window =
      dynamic_cast<SkillReplacePanel*>(UIMgr::Instance().GetUIBase(UIType::SkillReplacePanel));
  // The visible choices fill the children from the front as 2, 4, 16, 32, so index 2 is the 16.
  // Indexing the children directly works because the hidden one comes last.
  Tap(*window->parent->Child(2));  // 16
  EXPECT_FALSE(outline.ActiveInHierarchy());
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::SkillReplacePanel));
  EXPECT_FALSE(Board().isReplaceSkilling);
  EXPECT_EQ(Data().UsedSkillCount(), 1);
  Grid expected = kBoard;
  // The new 16 has 2 and 4 beside it and a 2 below, so the replacement forms no group.
  expected[0][2] = 16;
  EXPECT_EQ(Kinds(), expected) << "the 64 tapped first stays";
  EXPECT_EQ(Data().CurrScore(), score) << "no turn follows";
  EXPECT_FALSE(Board().isTweening);
}

// Opened by type alone (as --open does), the window has no board to work on: the board's taps stay
// its own and closing it ends no skill the HUD never started.
TEST_F(HudBoardTest, AReplaceWindowOpenedWithoutItsBoardLeavesTheBoardAlone) {
  UIMgr::Instance().Open(UIType::SkillReplacePanel);
  Seconds(0.3);
  ASSERT_TRUE(UIMgr::Instance().IsOpen(UIType::SkillReplacePanel));
  // The flag belongs to the skill the HUD starts, not to the window, so an open window with the
  // flag down is a valid state.
  EXPECT_FALSE(Board().isReplaceSkilling);

  TapCell(0, 0);  // a 64 without a group: refused, and nothing is offered
  EXPECT_EQ(Offered(), std::vector<int>{});
  EXPECT_FALSE(GamePanel::Instance()->markTran->ActiveInHierarchy());
  EXPECT_EQ(Kinds(), kBoard);

  UIMgr::Instance().ClosePanel(UIType::SkillReplacePanel);
  Seconds(0.5);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::SkillReplacePanel));
  EXPECT_EQ(Kinds(), kBoard);
  EXPECT_FALSE(Board().isReplaceSkilling);

  // The HUD's replace then works as ever: its board is handed to the window it opens.
  TapHud("Skills/Grid_Skill/Btn_Replace");
  Seconds(0.3);
  TapCell(0, 0);
  EXPECT_EQ(Offered(), (std::vector<int>{2, 4, 8, 16, 32}));
}

TEST_F(HudBoardTest, KnapsackRemovesExactlyTheTappedTile) {
  TapHud("Skills/Grid_Skill/Btn_Knap");
  Seconds(0.3);
  EXPECT_TRUE(Board().isKnabSkilling);
  ASSERT_TRUE(UIMgr::Instance().IsOpen(UIType::SkillKnapPanel));
  TapCell(1, 3);  // a 512
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::SkillKnapPanel));
  EXPECT_FALSE(Board().isKnabSkilling);
  EXPECT_EQ(Data().UsedSkillCount(), 1);
  Seconds(2);
  const Grid after = Kinds();
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
      // Column 1 held 2, 128, 32, 512, 2. Without the 512 its first three tiles move to rows 1 to
      // 3 and the 2 in row 4 stays. Row 0 gets a new tile whose value the old board does not
      // determine, so no branch checks it. The fallen 128 now lies beside the 128 at column 0, row
      // 2, and both remain: falling alone merges nothing.
      if (c != 1) {
        EXPECT_EQ(after[r][c], kBoard[r][c]);
      } else if (r >= 1 && r <= 3) {
        EXPECT_EQ(after[r][c], kBoard[r - 1][c]) << "fell one row";
      } else if (r == 4) {
        EXPECT_EQ(after[r][c], kBoard[r][c]);
      }
    }
  }
  // The sum is 480 + 36 = 516; 512 is 2 to the 9th power. A merge set off by the fall would also
  // show here as extra points.
  EXPECT_EQ(Data().CurrScore(), 480 + 2 * 9 * 2) << "a removal scores as a pair";
}

TEST_F(HudBoardTest, ClosingASkillWindowUnusedStillCountsOneSkill) {
  struct Case {
    const char* button;
    bool byEscape;
  };
  // Escape matters here: the board, drawn in front of the skill windows, is the front window.
  for (const auto& [button, byEscape] :
       {Case{"Skills/Grid_Skill/Btn_Knap", false}, Case{"Skills/Grid_Skill/Btn_Replace", false},
        Case{"Skills/Grid_Skill/Btn_Knap", true}, Case{"Skills/Grid_Skill/Btn_Replace", true}}) {
    SCOPED_TRACE(std::string(button) + (byEscape ? " by Escape" : " by its close control"));
    // The count carries over from one case to the next, so it is read again before each opening.
    const int used = Data().UsedSkillCount();
    TapHud(button);
    Seconds(0.3);
    const UIType type =
        std::string(button).ends_with("Knap") ? UIType::SkillKnapPanel : UIType::SkillReplacePanel;
    ASSERT_TRUE(UIMgr::Instance().IsOpen(type));
    // Selecting a tile first gives the closing an outline to remove. Without it the last check of
    // the loop would pass even if closing left the outline alone.
    if (type == UIType::SkillReplacePanel) {
      TapCell(0, 0);
      Frames(1);
      EXPECT_TRUE(GamePanel::Instance()->markTran->ActiveInHierarchy());
    }
    if (byEscape) {
      engine::Input::PushKey(engine::Key::Escape);
      Frames(1);
    } else {
      Tap(At(type, "Btn_Close"));
    }
    Seconds(0.3);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(type));
    EXPECT_FALSE(Board().isKnabSkilling || Board().isReplaceSkilling);
    EXPECT_EQ(Data().UsedSkillCount(), used + 1);
    EXPECT_FALSE(GamePanel::Instance()->markTran->ActiveInHierarchy());
  }
  // This cell holds a 512, which would disappear if the knapsack skill were still active.
  TapCell(1, 3);
  EXPECT_EQ(Kinds(), kBoard) << "a tap after the skill ended is a plain tap (no group here)";
}

TEST_F(HudBoardTest, RestartAsksFirstThenEmptiesTheScoreKeepsTheBestAndDropsInANewBoard) {
  // 3000 is above the stored best of 2500, so it becomes the best score that the restart has to
  // keep.
  Data().SetCurrScore(3000);  // level 7
  Seconds(1);
  TapHud("Btn_Restart");
  Seconds(0.3);
  ASSERT_TRUE(UIMgr::Instance().IsOpen(UIType::ConfirmPanel));
  EXPECT_EQ(TextAt(UIType::ConfirmPanel, "Box/Title"), "Restart?");
  EXPECT_EQ(TextAt(UIType::ConfirmPanel, "Box/Detail"), "Your score and level go back.");
  // Beside the box, over the board and over the HUD's restart button: nothing happens.
  Tap(At(UIType::MainPanel, "Btn_Restart"));
  TapCell(0, 4);
  Seconds(0.3);
  EXPECT_TRUE(UIMgr::Instance().IsOpen(UIType::ConfirmPanel));
  EXPECT_EQ(Data().CurrScore(), 3000);
  EXPECT_EQ(Kinds(), kBoard);

  engine::Input::PushKey(engine::Key::Enter);
  Frames(1);
  // One frame after Enter the labels already show the new game, while the bar and the board are
  // still moving. The level returns to 3 and not to 1, so a restart does not lead back into the
  // guide.
  EXPECT_EQ(TextAt(UIType::MainPanel, "Score/Text_Scrore"), "0");
  EXPECT_EQ(TextAt(UIType::MainPanel, "Level/Text_Level"), "3");
  EXPECT_EQ(TextAt(UIType::MainPanel, "Level/Text_NextLevel"), "4");
  EXPECT_EQ(TextAt(UIType::MainPanel, "Level/MaxScore/MaxScoreBg/Text_MaxScore"), "3000");
  EXPECT_TRUE(Board().isTweening);
  EXPECT_EQ(Board().GetCellItemList().size(), 25u);
  EXPECT_NE(Kinds(), kBoard);
  EXPECT_EQ(Data().UsedSkillCount(), 0);
  auto* hud = dynamic_cast<MainPanel*>(UIMgr::Instance().GetUIBase(UIType::MainPanel));
  // Sampled before the wait, because the bar's run takes 0.5 s and is over after the 0.6 s below.
  // A bar that jumped would already read 0 here.
  const float running = hud->Img_SliderFill->FillAmount();
  Seconds(0.6);
  EXPECT_NE(running, 0.0f) << "the bar runs back rather than jumping";
  EXPECT_EQ(hud->Img_SliderFill->FillAmount(), 0.0f);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::ConfirmPanel));
}

TEST_F(HudBoardTest, TheAchievementButtonOpensItsWindow) {
  TapHud("Btn_Achivement");
  Seconds(0.3);
  EXPECT_TRUE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
}

TEST_F(HudBoardTest, TheKeyboardReachesTheHudAndTheOpenWindowsControls) {
  const auto key = [&](engine::Key k) {
    engine::Input::PushKey(k);
    Frames(1);
  };
  // Presses Tab until the target has the focus and tells whether it got there. The limit of 40
  // turns an unreachable control into a failed assertion instead of an endless loop, and a target
  // that already has the focus needs no press.
  const auto focusOn = [&](engine::Node& target) {
    for (int i = 0; i < 40 && ui.Events().FocusedNode() != &target; ++i)
      key(engine::Key::Tab);
    return ui.Events().FocusedNode() == &target;
  };
  ASSERT_TRUE(focusOn(At(UIType::MainPanel, "Skills/Grid_Skill/Btn_Refresh")));
  key(engine::Key::Enter);
  EXPECT_EQ(Data().UsedSkillCount(), 1) << "Enter pressed the refresh skill";
  Seconds(2);

  // With one achievement claimable and others still open, both lists of the window have rows for
  // Tab to visit.
  Data().SetUsedSkillCount(5);  // one achievement claimable
  ASSERT_TRUE(focusOn(At(UIType::MainPanel, "Btn_Achivement")));
  key(engine::Key::Enter);
  Seconds(0.3);
  ASSERT_TRUE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
  engine::Node& window = UIMgr::Instance().GetUIBase(UIType::AchivePanel)->GetNode();
  std::set<std::string> visited;
  // Six presses are more than the three expected names, so the focus has the chance to leave the
  // window if something lets it. The set merges rows that share a name, so it proves which kinds
  // of control are reached, not how many rows there are.
  for (int i = 0; i < 6; ++i) {
    key(engine::Key::Tab);
    engine::Node* focused = ui.Events().FocusedNode();
    ASSERT_NE(focused, nullptr);
    bool inWindow = false;
    // Climbs from the focused node to the root; the window can be at any height above the control,
    // or be the control itself.
    for (engine::Node* n = focused; n != nullptr; n = n->Parent())
      inWindow = inWindow || n == &window;
    EXPECT_TRUE(inWindow) << focused->Name() << ": the window covers the HUD and the board";
    visited.insert(focused->Name());
  }
  EXPECT_EQ(visited, (std::set<std::string>{"Ts_GetItem", "Ts_DoingItem", "Btn_Close"}))
      << "the rows of both lists and the close control";
  key(engine::Key::Escape);
  Seconds(0.3);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
}

// The board is one stop for Tab, entered at its centre; the HUD's buttons follow in reading order,
// and BackTab walks the same ring the other way.
TEST_F(HudBoardTest, TabStopsOnceAtTheBoardThenReachesTheHudInReadingOrder) {
  engine::Node& centre = GamePanel::Instance()->GetBaseItem(2, 2)->GetNode();
  // Only the centre tile is reported as "board". Focus on another tile would give that tile's own
  // name and fail the comparison, which is how the entry point is checked.
  const auto name = [&](engine::Node* node) {
    return node == &centre ? std::string("board") : node != nullptr ? node->Name() : "nothing";
  };
  std::vector<std::string> order;
  // The ring has seven stops, the board and six buttons, so the eighth press shows that it closes.
  for (int i = 0; i < 8; ++i) {
    engine::Input::PushKey(engine::Key::Tab);
    Frames(1);
    order.push_back(name(ui.Events().FocusedNode()));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"board", "Btn_Achivement", "Btn_Refresh", "Btn_Replace",
                                      "Btn_Knap", "Btn_Restart", "Btn_Setting", "board"}));
  order.clear();
  // The walk back starts at the board, where the eighth Tab left the focus.
  for (int i = 0; i < 3; ++i) {
    engine::Input::PushKey(engine::Key::BackTab);
    Frames(1);
    order.push_back(name(ui.Events().FocusedNode()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Btn_Setting", "Btn_Restart", "Btn_Knap"}));
}

TEST_F(HudBoardTest, TheBalanceButtonsDoNothing) {
  // A copy and not a reference, since a reference would compare the profile with itself.
  const PlayerInfo before = Data().playerInfo;
  TapHud("LeftTopBg/Btn_Gold");
  TapHud("LeftTopBg/Btn_Dollar");
  for (UIType type : {UIType::SkillReplacePanel, UIType::SkillKnapPanel, UIType::AchivePanel})
    EXPECT_FALSE(UIMgr::Instance().IsOpen(type));
  EXPECT_EQ(Data().playerInfo, before);
}

// A profile at the limit of int, as a damaged or edited one may be: the level of the scores
// beyond the table, a best score beaten by a pair of 2s in the top row.
PlayerInfo AtTheLimit() {
  Grid grid = kBoard;
  // This replaces the 8 with a 2 that touches the 2 at column 1, which gives the board a group to
  // tap.
  grid[0][2] = 2;
  PlayerInfo profile = Level3(grid);
  profile.currLevel = std::numeric_limits<int>::max();
  // Only 5 points remain below the largest int, so a larger gain has to be capped. The best score
  // starts equal and must rise with it.
  profile.currScore = std::numeric_limits<int>::max() - 5;
  profile.maxScore = profile.currScore;
  return profile;
}

class HudLimitTest : public test::HudFixture {
 protected:
  HudLimitTest() : HudFixture(AtTheLimit()) { Seconds(2); }
  std::string Text(const char* path) { return TextAt(UIType::MainPanel, path); }
};

TEST_F(HudLimitTest, NumbersAtTheLimitOfIntStopThereInLabelsAndInTheSave) {
  const int last = LevelData::Instance()->MaxLevel();
  EXPECT_EQ(Data().CurrLevel(), last) << "repaired at load to the table's last level";
  EXPECT_EQ(Text("Level/Text_Level"), std::to_string(last));
  const std::string most = std::to_string(std::numeric_limits<int>::max());
  // The next level would be this value plus one, which an int cannot hold, so the label has to
  // show the largest int itself.
  Data().SetCurrLevel(std::numeric_limits<int>::max());
  EXPECT_EQ(Text("Level/Text_NextLevel"), most) << "never the int after it, wrapped";
  // The gain from this merge passes the remaining 5 points. The score then sets the level again,
  // which replaces the level forced above with the table's last one.
  Tap(GamePanel::Instance()->GetBaseItem(1, 0)->GetNode());
  Seconds(2);
  EXPECT_EQ(Data().CurrScore(), std::numeric_limits<int>::max());
  EXPECT_EQ(Data().MaxScore(), std::numeric_limits<int>::max());
  EXPECT_EQ(Data().CurrLevel(), LevelData::Instance()->MaxLevel()) << "not a level from a wrap";
  EXPECT_EQ(Text("Score/Text_Scrore"), most);
  Data().SaveUserInfo();
  // Reads the save back from the store on disk, so the check covers writing, encryption and
  // parsing and not just the value in memory. A failed step yields no value and stops at the
  // assertion below.
  const std::optional<std::string> json =
      DESEncrypt::Decrypt(engine::Store(data_.Path()).Get(DataMgr::playerInfoKey).value_or(""));
  const std::optional<PlayerInfo> saved = json ? PlayerInfo::FromJson(*json) : std::nullopt;
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->currScore, std::numeric_limits<int>::max()) << "saved as it stands";
}

using HudGuideTest = test::HudFixture;

// Without a stored profile the fixture starts a new one, which is in the guide levels. The half
// second after the taps gives a window time to open, so a closed window is not merely a slow one.
TEST_F(HudGuideTest, TheGuideBoardKeepsTheHudButtonsOutOfReach) {
  Seconds(2);
  BoardModel& board = GamePanel::Instance()->Board();
  const auto kinds = board.GetCurrItemInfos();
  Tap(At(UIType::MainPanel, "Btn_Restart"));
  Tap(At(UIType::MainPanel, "Skills/Grid_Skill/Btn_Refresh"));
  Tap(At(UIType::MainPanel, "Btn_Achivement"));
  Seconds(0.5);
  EXPECT_EQ(board.GetCurrItemInfos(), kinds);
  EXPECT_EQ(Data().UsedSkillCount(), 0);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
}

}  // namespace
