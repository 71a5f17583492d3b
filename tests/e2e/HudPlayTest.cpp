// The HUD and its windows driven through --script - on a level-3 profile: buttons found by name
// in the dump, labels read from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/DumpView.h"
#include "e2e/GameProcess.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using test::BoardView;
using test::Centre;
using test::FindNode;
using test::Game;
using test::ReadBoard;
using test::Tap;
using test::TapVisible;
using test::Visible;

const int kBoard[5][5] = {{64, 2, 8, 4, 2},
                          {4, 128, 2, 8, 16},
                          {128, 32, 256, 16, 8},
                          {8, 512, 16, 32, 64},
                          {1024, 2, 128, 512, 32}};

class HudPlayTest : public testing::Test {
 protected:
  // Written before the game starts (game_ comes after it), so the start finds it whole.
  static bool WriteProfile(const std::filesystem::path& data) {
    PlayerInfo profile;
    profile.currLevel = 3;
    profile.currScore = 480;
    profile.maxScore = 2500;
    profile.gold = 1234;
    profile.loginDay = 1;
    for (int c = 0; c < 5; ++c) {
      for (int r = 0; r < 5; ++r)
        profile.itemInfos.emplace_back(static_cast<DetailType>(kBoard[r][c]), c, r);
    }
    engine::Store store(data);
    store.Set("PlayerInfo", *DESEncrypt::Encrypt(profile.ToJson()));
    return store.Flush();
  }

  std::string TapNamed(const std::string& name) { return TapVisible(dump_, name); }
  std::string Text(const std::string& name) {
    const json* node = FindNode(dump_["root"], name);
    return node != nullptr ? node->value("text", "<no text>") : "<absent>";
  }
  // Runs the commands and reads the dump that follows them.
  BoardView Do(const std::string& lines) {
    const std::string line = game_.Do(lines);
    dump_ = json::parse(line);
    return ReadBoard(line);
  }
  static std::vector<int> Row(const BoardView& board, int row) {
    std::vector<int> kinds;
    for (int c = 0; c < 5; ++c)
      kinds.push_back(board.At(c, row) != nullptr ? board.At(c, row)->kind : 0);
    return kinds;
  }

  test::TempDir data_;
  bool profileWritten_ = WriteProfile(data_.Path());
  Game game_{data_.Path()};
  json dump_;
};

TEST_F(HudPlayTest, TheHudsButtonsPlayTheirSkillsRestartAndAchievements) {
  BoardView board = Do("wait 2\n");
  EXPECT_EQ(Text("Text_Scrore"), "480");
  EXPECT_EQ(Text("Text_MaxScore"), "2500");
  EXPECT_EQ(Text("Text_Level"), "3");
  EXPECT_EQ(Text("Text_NextLevel"), "4");
  EXPECT_EQ(Text("Text_Gold"), "1234");
  EXPECT_EQ(Text("Text_Dollar"), "0");
  ASSERT_EQ(Row(board, 4), (std::vector<int>{1024, 2, 128, 512, 32}));

  // Refresh: the ten smallest on top, in ascending order.
  board = Do(TapNamed("Btn_Refresh") + "wait 2\n");
  EXPECT_EQ(Row(board, 0), (std::vector<int>{2, 2, 2, 2, 4}));
  EXPECT_EQ(Row(board, 1), (std::vector<int>{4, 8, 8, 8, 8}));
  EXPECT_EQ(board.At(0, 4)->kind, 1024);

  // Replace: the tapped 16 is offered the other four, and takes the chosen 32.
  Do(TapNamed("Btn_Replace") + "wait 0.5\n");
  const test::Tile* found = nullptr;
  for (const auto& [cell, tile] : board.tiles) {
    if (tile.kind == 16 && found == nullptr)
      found = &tile;
  }
  ASSERT_NE(found, nullptr);
  const test::Tile sixteen = *found;
  Do(Tap(sixteen.x, sixteen.y) + "frames 2\n");
  std::vector<std::string> offered;
  const json* choices = Visible(dump_["root"], "Choices");
  ASSERT_NE(choices, nullptr);
  for (const json& choice : (*choices)["children"]) {
    if (choice["visible"])
      offered.push_back(choice["sprite"]);
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"bg_style1_2", "bg_style1_4", "bg_style1_8",
                                               "bg_style1_32"}));
  const json& last = (*choices)["children"][3];
  board = Do(Tap(Centre(last["rect"], 0), Centre(last["rect"], 1)) + "wait 0.5\n");
  EXPECT_EQ(board.At(sixteen.column, sixteen.row)->kind, 32);
  EXPECT_EQ(Visible(dump_["root"], "SkillReplacePanel"), nullptr) << "the window has closed";

  // Knapsack: the tapped tile goes, the ones above it fall.
  const int above = board.At(4, 2)->kind;
  Do(TapNamed("Btn_Knap") + "wait 0.5\n");
  board = Do(Tap(board.At(4, 3)->x, board.At(4, 3)->y) + "wait 2\n");
  EXPECT_EQ(board.At(4, 3)->kind, above);
  EXPECT_EQ(board.tiles.size(), 25u);

  // Achievements: the removal's score reached level 4 and three skills were used; each claim
  // pays its gold at once.
  Do(TapNamed("Btn_Achivement") + "wait 0.5\n");
  const json* grid = Visible(dump_["root"], "Ts_GetGrid");
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> claimable;
  for (const json& row : (*grid)["children"]) {
    if (const json* condition = Visible(row, "TextCondition"))
      claimable.push_back((*condition)["text"]);
  }
  EXPECT_EQ(claimable, (std::vector<std::string>{"Pass level 3", "Use a skill once"}));
  // The profile has the gold at once; the label counts it as each coin lands.
  Do(TapNamed("BtnGet") + "frames 2\n");
  EXPECT_EQ(Text("Text_Gold"), "1234");
  Do(TapNamed("BtnGet") + "wait 1\n");
  EXPECT_EQ(Text("Text_Gold"), "1234") << "both coins still fly";
  Do("wait 1\n");
  EXPECT_EQ(Text("Text_Gold"), "1334");
  EXPECT_NE(Visible(dump_["root"], "Ts_GetNone"), nullptr);

  // The wheel over the list in progress scrolls it: three notches towards the player, 180 down
  // the list; rows show how far they are.
  const json* doing = Visible(dump_["root"], "Ts_DoingGrid");
  ASSERT_NE(doing, nullptr);
  EXPECT_NE(FindNode(*doing, "Progress"), nullptr);
  const double top = (*doing)["rect"][1].get<double>();
  const json* view = Visible(dump_["root"], "DoingMask");
  ASSERT_NE(view, nullptr);
  Do("wheel " + std::to_string(Centre((*view)["rect"], 0)) + " " +
     std::to_string(Centre((*view)["rect"], 1)) + " -3\nframes 1\n");
  EXPECT_NEAR(Visible(dump_["root"], "Ts_DoingGrid")->at("rect")[1].get<double>(), top - 180, 0.01);
  Do("wheel 20 20 -3\nframes 1\n");
  EXPECT_NEAR(Visible(dump_["root"], "Ts_DoingGrid")->at("rect")[1].get<double>(), top - 180, 0.01)
      << "a wheel beside the list leaves it";
  Do(TapNamed("Btn_Close") + "wait 0.5\n");
  EXPECT_EQ(Visible(dump_["root"], "AchivePanel"), nullptr);

  // Restart asks first; Escape keeps everything as it was.
  const int scoreBefore = std::stoi(Text("Text_Scrore"));
  EXPECT_GT(scoreBefore, 480) << "the removal scored";
  const BoardView kept = Do(TapNamed("Btn_Restart") + "wait 0.5\n");
  const json* question = Visible(dump_["root"], "ConfirmPanel");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ((*FindNode(*question, "Title"))["text"], "Restart?");
  EXPECT_EQ((*FindNode(*question, "Detail"))["text"], "Your score and level go back.");
  board = Do("key Escape\nwait 0.5\n");
  EXPECT_EQ(Visible(dump_["root"], "ConfirmPanel"), nullptr);
  EXPECT_EQ(Text("Text_Scrore"), std::to_string(scoreBefore));
  EXPECT_EQ(board.tiles.size(), kept.tiles.size());
  for (const auto& [cell, tile] : kept.tiles)
    EXPECT_EQ(board.At(tile.column, tile.row)->kind, tile.kind);

  // Confirmed: score 0, best kept, a new board drops in.
  Do(TapNamed("Btn_Restart") + "wait 0.5\n");
  board = Do(TapNamed("Btn_Sure") + "wait 2\n");
  EXPECT_EQ(Text("Text_Scrore"), "0");
  EXPECT_EQ(Text("Text_MaxScore"), "2500");
  EXPECT_EQ(Text("Text_Level"), "3");
  EXPECT_EQ(board.tiles.size(), 25u);
  EXPECT_EQ(game_.Do("quit\n"), "");
  EXPECT_EQ(game_.Wait(), 0);
  const std::optional<PlayerInfo> saved = test::StoredProfile(data_.Path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->usedSkillCount, 3);
  EXPECT_EQ(saved->gotAchiveIds, (std::vector<int>{1, 12}));
}

}  // namespace
