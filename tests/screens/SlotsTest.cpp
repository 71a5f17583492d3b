/*
 * Checks the slots game from its weighted draw up to the reels on screen. The first tests write
 * small tables whose weights force the outcome, then ask SlotsMgr for rows directly. The panel
 * tests open the real window, press it and step game time, comparing the log, the result text and
 * the symbols that stand in the window's place. The last test swaps in a table too short to play
 * and expects the window to refuse it, which needs the table in place before the app is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/TableAssets.h"
#include "data/slotsData.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "screens/ScreensFixture.h"
#include "screens/SlotsMgr.h"
#include "screens/SlotsPanel.h"
#include "support/AssetsFolder.h"

namespace {

using engine::LogLevel;
using Rows = std::vector<std::vector<std::string>>;

// Puts the three header rows (column names, types, descriptions) before the data. Each data row
// needs eight cells in the order of the names; the four group columns hold the row's weight in
// that group's draw.
Rows SlotsSheet(const Rows& data) {
  Rows rows = {{"Id", "type", "value", "groupA", "groupB", "groupC", "groupD", "pic"},
               std::vector<std::string>(8, "int"),
               std::vector<std::string>(8, "说明")};
  rows.insert(rows.end(), data.begin(), data.end());
  return rows;
}

class SlotsMgrTest : public test::TableAssets {
 protected:
  // The base class is built first and destroyed last, so the table folder outlives the app.
  engine::App app;
};

TEST_F(SlotsMgrTest, WeightsFiveZeroFiveNeverDrawTheMiddleRow) {
  WriteTable("slots.data", SlotsSheet({{"1", "1", "10", "5", "0", "0", "0", "A"},
                                       {"2", "1", "20", "0", "0", "0", "0", "B"},
                                       {"3", "2", "30", "5", "0", "0", "0", "C"}}));
  const SlotsMgr& slots = SlotsMgr::Instance();
  EXPECT_EQ(slots.GetGroupList(SlotsGroup::groupA), (std::vector<int>{5, 0, 5}));
  // The four groups are 0 to 3, so 4 names no group and gives an empty list.
  EXPECT_TRUE(slots.GetGroupList(static_cast<SlotsGroup>(4)).empty());
  // The weights add up to 10, with running totals 5, 5 and 10. The pick is the first row whose
  // total reaches `a`: 5 still gives row 1 and 6 gives row 3, while row 2 adds nothing and can't
  // be reached.
  for (const auto& [a, id] : {std::pair{1, 1}, {5, 1}, {6, 3}, {10, 3}}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(slots.PickByWeight(SlotsGroup::groupA, a)->Id, id);
  }
  std::set<int> drawn;
  // With even odds for rows 1 and 3, the chance that 200 draws miss one of them is negligible.
  for (int i = 0; i < 200; ++i)
    drawn.insert(slots.GetSlotsAwardData(SlotsGroup::groupA)->Id);
  EXPECT_EQ(drawn, (std::set<int>{1, 3}));
  EXPECT_EQ(slots.GetSlotsAwardData(SlotsGroup::groupB)->Id, 1) << "all weights 0: the first row";
}

TEST_F(SlotsMgrTest, ALosingDrawGivesThreeDifferentRowsNeverTheLastAWinThreeEqual) {
  // Only row 5 has weight in groupA, so each draw there loses; only row 1 has weight in groupB, so
  // each draw there wins. That makes both outcomes certain without fixing the random seed.
  WriteTable("slots.data", SlotsSheet({{"1", "1", "10", "0", "1", "0", "0", "A"},
                                       {"2", "1", "20", "0", "0", "0", "0", "B"},
                                       {"3", "2", "30", "0", "0", "0", "0", "C"},
                                       {"4", "3", "40", "0", "0", "0", "0", "D"},
                                       {"5", "5", "0", "1", "0", "0", "0", "None"}}));
  // The three rows of a losing draw are chosen at random from rows 1 to 4, hence the repeats.
  for (int i = 0; i < 50; ++i) {
    const std::vector<slotsEntity> lose = SlotsMgr::Instance().GetSlotsList(SlotsGroup::groupA);
    ASSERT_EQ(lose.size(), 3u);
    const std::set<int> ids = {lose[0].Id, lose[1].Id, lose[2].Id};
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(5), 0u) << "never the losing row itself";
  }
  const std::vector<slotsEntity> win = SlotsMgr::Instance().GetSlotsList(SlotsGroup::groupB);
  ASSERT_EQ(win.size(), 3u);
  EXPECT_TRUE(win[0].Id == 1 && win[1].Id == 1 && win[2].Id == 1);
}

// The shipped window, table and atlas.
class SlotsPanelTest : public test::ScreensFixture {
 protected:
  SlotsPanelTest() {
    UIMgr::Instance().OpenSync(UIType::SlotsPanel);
    panel = dynamic_cast<SlotsPanel*>(UIMgr::Instance().GetUIBase(UIType::SlotsPanel));
    // These 0.3 s are part of the app's clock, and the spin test below subtracts them again.
    Wait(0.3);  // shown
  }

  // The sprite each reel shows at the window's place (place 0's spot).
  std::vector<std::string> ShownSymbols() {
    std::vector<std::string> shown;
    for (const auto& reel : panel->slots) {
      const SlotsItem& item = *reel.Get();
      // A picture's place is its own y plus that of the strip it rides on. The one standing in the
      // window has a sum near 0: with the strip at 27 item heights, that is the picture at -27.
      // Less than half an item away counts as shown, so a reel with nothing there adds no entry
      // and the caller's size check fails.
      const float stripY = item.GetNode().AnchoredPosition().y;
      for (const auto& pic : item.picList) {
        const float y = pic.Get()->GetNode().AnchoredPosition().y + stripY;
        if (std::abs(y) < item.itemHeight / 2) {
          engine::ComponentFacts facts;
          pic.Get()->Describe(facts);
          shown.push_back(facts.sprite.value_or(""));
        }
      }
    }
    return shown;
  }

  SlotsPanel* panel = nullptr;
};

TEST_F(SlotsPanelTest, ThreePressesPlayThreeSpinsOneSecondApartEachLandingOnItsDraw) {
  ASSERT_NE(panel, nullptr);
  engine::LogCapture log;
  const auto isResult = [](const engine::LogLine& l) {
    return l.text == "Slots中奖了" || l.text == "Slots未中奖";
  };
  const auto results = [&] {
    return static_cast<size_t>(std::count_if(log.Lines().begin(), log.Lines().end(), isResult));
  };
  // All three presses come before a frame runs. The first starts a spin at once, and the other two
  // wait in `datalist` with their draws already made.
  for (int i = 0; i < 3; ++i)
    panel->OnPress();
  EXPECT_TRUE(panel->isTweening);
  EXPECT_EQ(panel->resultText.Get()->Text(), "") << "no result while the reels roll";
  // The last reel stops at 2.0 s, the second spin runs from 3.0 to 5.0 s and the third from 6.0 to
  // 8.0 s. Each stop is checked 0.05 s before and 0.1 s after.
  EXPECT_EQ(panel->datalist.size(), 2u) << "each spin is drawn at its press";
  // Reels start at 0, 0.5 and 1.0 s and roll 1 s; the next spin begins 1 s after the last stop.
  for (const auto& [until, expected] :
       {std::pair{1.95, 0u}, {2.1, 1u}, {4.95, 1u}, {5.1, 2u}, {7.95, 2u}, {8.1, 3u}}) {
    SCOPED_TRACE(until);
    // Waits for what is left until `until`, counted from the presses, so rounding in one wait
    // doesn't carry into the next. From 1.95 to 2.1 that is 0.15 s.
    Wait(until - (engine::Time::TimeSinceStart() - 0.3));
    EXPECT_EQ(results(), expected);
    // Drops 1.95, 4.95 and 7.95, and leaves 2.1, 5.1 and 8.1, when the reels stand still.
    if (until < 2.0 || std::fmod(until, 1.0) > 0.5)
      continue;  // reels still rolling
    const std::vector<std::string> shown = ShownSymbols();
    ASSERT_EQ(shown.size(), 3u);
    // The newest line has to be the result of the spin that just ended, so nothing may be logged
    // between it and this check.
    const bool won = log.Lines().back().text == "Slots中奖了";
    EXPECT_EQ(log.Lines().back().level, LogLevel::Info) << "a result, won or lost, is no fault";
    EXPECT_EQ(won, shown[0] == shown[1] && shown[1] == shown[2])
        << "three equal symbols exactly for a win";
    EXPECT_EQ(panel->resultText.Get()->Text(), won ? "You win!" : "No win");
    if (!won) {
      EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
    }
  }
  EXPECT_FALSE(panel->isTweening);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "已经有tweener了"));
}

TEST_F(SlotsPanelTest, ALaterRollRestartsFromTheFirstStartAndRollsTwentyFourSymbolsPastIt) {
  SlotsItem& reel = *panel->slots[0].Get();
  const float h = reel.itemHeight;
  ASSERT_GT(h, 0.0f);
  const slotsEntity& row = *slotsData::Instance()->Get(4);
  int ended = 0;
  reel.Show(row, 0, [&] { ++ended; });
  Wait(1.1);
  // Row 4 is the fourth symbol, three items along the strip, and the roll adds 24 more: 27 item
  // heights. Row 2 below ends at 1 + 24 = 25.
  EXPECT_FLOAT_EQ(reel.GetNode().AnchoredPosition().y, h * 3 + h * 24);
  EXPECT_EQ(ended, 1) << "the reel reports the end of its roll once";
  engine::LogCapture log;
  // An empty callback is allowed. It also shows that the first roll's callback was dropped, since
  // `ended` stays at 1.
  reel.Show(*slotsData::Instance()->Get(2), 0, {});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "已经有tweener了"));
  EXPECT_FLOAT_EQ(reel.GetNode().AnchoredPosition().y, 0.0f) << "back at the first start at once";
  Frames(1);
  // A roll that went on from the last stop would be near 27 item heights here, far above this
  // limit.
  EXPECT_LT(reel.GetNode().AnchoredPosition().y, h * 3) << "not from where the last roll stopped";
  Wait(1.1);
  EXPECT_FLOAT_EQ(reel.GetNode().AnchoredPosition().y, h * 1 + h * 24);
  EXPECT_EQ(ended, 1) << "a later roll reports to its own caller";
}

// The shipped assets with a slots table of one row, in place before the game starts.
class ShortSlotsAssets {
 protected:
  ShortSlotsAssets() {
    // The generated assets are copied over the shipped ones, and the one-row table is written last
    // so that neither copy can replace it.
    for (const auto& from : {shipped_, generated_})
      std::filesystem::copy(from, assets_.Path(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    assets_.Write(
        "Data/slots.data",
        test::TableBytes(SlotsSheet({{"1", "5", "0", "1", "1", "1", "1", "Slots_None"}})));
  }

 private:
  // Members are initialised in the order they are declared, so both source paths are read before
  // the test's own folder is made. Keep them above `assets_`.
  const std::filesystem::path shipped_ = engine::Paths::AssetsDir();
  const std::filesystem::path generated_ = engine::Paths::GeneratedAssetsDir();
  test::AssetsFolder assets_;
};

// The order of the bases matters: the assets are ready before ScreensFixture builds the app, and
// they are removed only after the app has gone.
class SlotsShortTableTest : public ShortSlotsAssets, public test::ScreensFixture {};

TEST_F(SlotsShortTableTest, ATableOfOneRowIsRefusedWhenTheWindowOpens) {
  // The capture has to start before the window opens, because the refusal is logged while it
  // opens.
  engine::LogCapture log;
  UIMgr::Instance().OpenSync(UIType::SlotsPanel);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the slots table needs at least two rows"));
  auto* panel = dynamic_cast<SlotsPanel*>(UIMgr::Instance().GetUIBase(UIType::SlotsPanel));
  ASSERT_NE(panel, nullptr);
  // The refused panel still exists until it closes, so a press can reach it and must do nothing.
  panel->OnPress();
  EXPECT_FALSE(panel->isTweening) << "a refused window draws no spin";
  Wait(0.5);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::SlotsPanel)) << "and closes";
}

}  // namespace
