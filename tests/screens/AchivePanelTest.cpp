/*
 * Drives the achievements window through taps, keys and the wheel, checking its two lists, the
 * claim payout, the text layout and the scrolling. A test normally sets score, level and used
 * skills on the shared profile first, then opens the window through the UI manager, and lets
 * simulated time pass before reading nodes. A claim changes the profile during the tap, while the
 * balance labels follow only when the coin lands, so the two are checked at different moments. The
 * free helpers collect the visible label rectangles that the overlap test compares on every
 * sampled frame.
 */
#include "screens/AchivePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "res/Lang.h"
#include "screens/HudFixture.h"
#include "screens/RewardShowUI.h"

namespace {

// The achievements window over the shipped table (15 rows: levels 3..45, scores 1000..500000,
// used skills 1..100).
class AchivePanelTest : public test::HudFixture {
 protected:
  AchivePanel& Open() {
    UIMgr::Instance().Open(UIType::AchivePanel);
    Seconds(0.3);
    auto* window = dynamic_cast<AchivePanel*>(UIMgr::Instance().GetUIBase(UIType::AchivePanel));
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The texts of the shown items of a list, "condition/reward".
  static std::vector<std::string> Shown(engine::Node& grid) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < grid.ChildCount(); ++i) {
      engine::Node& row = *grid.Child(i);
      // Surplus items are kept as hidden children, so ChildCount() can exceed the number of rows
      // the player sees.
      if (!row.ActiveSelf())
        continue;
      rows.push_back(row.Find("Condition/TextCondition")->GetComponent<engine::Label>()->Text() +
                     "/" + row.Find("Get/TextGet")->GetComponent<engine::Label>()->Text());
    }
    return rows;
  }
};

TEST_F(AchivePanelTest, ClaimPaysAtOnceAndMovesTheItemOut) {
  // The score goes first because setting it can move the level too: a later test reaches level 11
  // through the score alone. The level set afterwards is the one that stands.
  Data().SetCurrScore(0);
  Data().SetCurrLevel(4);  // passed level 3 only
  AchivePanel& window = Open();
  EXPECT_TRUE(window.Ts_GetGrid->ActiveSelf());
  EXPECT_FALSE(window.Ts_GetNone->ActiveSelf());
  EXPECT_FALSE(window.Ts_GetItem->ActiveSelf()) << "the item templates stay hidden";
  EXPECT_EQ(Shown(*window.Ts_GetGrid), std::vector<std::string>{"Pass level 3/50"});
  // One of the 15 table rows is claimable, which leaves 14 in progress.
  EXPECT_EQ(Shown(*window.Ts_DoingGrid).size(), 14u);
  EXPECT_EQ(Shown(*window.Ts_DoingGrid).front(), "Pass level 5/100");

  Tap(*window.Ts_GetGrid->Child(0)->Find("BtnGet"));
  EXPECT_EQ(Data().playerInfo.gold, 50) << "credited before any coin arrives";
  EXPECT_EQ(Data().playerInfo.gotAchiveIds, std::vector<int>{1});
  EXPECT_FALSE(window.Ts_GetGrid->ActiveSelf());
  EXPECT_TRUE(window.Ts_GetNone->ActiveSelf());
  EXPECT_EQ(Shown(*window.Ts_DoingGrid).size(), 14u) << "claimed: in neither list";
  EXPECT_EQ(TextAt(UIType::MainPanel, "LeftTopBg/Btn_Gold/Text_Gold"), "0")
      << "the label waits for the coin";
  Seconds(1.8);
  EXPECT_EQ(TextAt(UIType::MainPanel, "LeftTopBg/Btn_Gold/Text_Gold"), "50");
}

// The parts of two rectangles' overlap, or nothing.
std::optional<engine::Rect> Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float w = std::min(a.x + a.w, b.x + b.w) - x, h = std::min(a.y + a.h, b.y + b.h) - y;
  // Rectangles that are apart give a negative size here. The half-unit margin also drops
  // neighbours that merely touch or overlap by rounding.
  if (w <= 0.5f || h <= 0.5f)
    return std::nullopt;
  return engine::Rect{x, y, w, h};
}

// Every shown, non-empty label under `root` with the part of its rectangle that its masks let be
// seen.
void ShownLabels(engine::Node& root, std::vector<std::pair<std::string, engine::Rect>>& out) {
  if (!root.ActiveInHierarchy())
    return;
  if (auto* label = root.GetComponent<engine::Label>();
      label != nullptr && label->IsActiveAndEnabled() && !label->Text().empty()) {
    std::optional<engine::Rect> seen = root.WorldRect();
    // Each masked ancestor narrows the rectangle further, and the walk stops early once nothing is
    // left. It starts at the parent, so a mask on the label's own node is not applied.
    for (engine::Node* up = root.Parent(); up != nullptr && seen; up = up->Parent()) {
      if (up->GetComponent<engine::Mask>() != nullptr)
        seen = Overlap(*seen, up->WorldRect());
    }
    if (seen)
      out.emplace_back(label->Text(), *seen);
  }
  // Children are visited even when this node has no label or its label is masked away; only an
  // inactive node ends the descent.
  for (size_t i = 0; i < root.ChildCount(); ++i)
    ShownLabels(*root.Child(i), out);
}

// A claim's coin flies from its row to the window's own balance, which the player can see (the
// HUD's is behind the window's shade), and on no frame does a label cover another.
TEST_F(AchivePanelTest, AClaimsCoinLandsOnTheWindowsBalanceAndNoLabelCoversAnother) {
  Data().playerInfo.gold = 1234;
  Data().SetCurrScore(0);
  Data().SetCurrLevel(4);
  Seconds(1.2);  // the level's banner has gone
  AchivePanel& window = Open();
  engine::Node& balance = *window.GetNode().Find("CanGetBg/Balance");
  const auto balanceText = [&] {
    return balance.Find("Text")->GetComponent<engine::Label>()->Text();
  };
  EXPECT_EQ(balanceText(), "1234");
  Tap(*window.Ts_GetGrid->Child(0)->Find("BtnGet"));
  EXPECT_EQ(balanceText(), "1234") << "the coin is still to land";
  // The popup is walked separately from the window, into the same list, so its labels are also
  // compared with the window's.
  engine::Node& popup = RewardShowUI::Instance()->GetNode();
  glm::vec3 last{0.0f};
  // The checks come before the frame step, so the first pass sees the state right after the tap.
  for (int frame = 0; frame < 120; ++frame) {
    std::vector<std::pair<std::string, engine::Rect>> labels;
    ShownLabels(window.GetNode(), labels);
    ShownLabels(popup, labels);
    for (size_t i = 0; i < labels.size(); ++i) {
      // Starting at i + 1 compares each pair once and no label with itself.
      for (size_t j = i + 1; j < labels.size(); ++j) {
        EXPECT_FALSE(Overlap(labels[i].second, labels[j].second))
            << "\"" << labels[i].first << "\" covers \"" << labels[j].first << "\" at frame "
            << frame;
      }
    }
    // Only active images count, so `last` keeps the final position at which the coin was shown,
    // even after it is hidden.
    for (const auto& image : RewardShowUI::Instance()->mFlyDollars) {
      if (image->ActiveSelf())
        last = image->WorldPosition();
    }
    Frames(1);
  }
  EXPECT_NEAR(last.x, balance.Find("Icon")->WorldPosition().x, 1.0f);
  EXPECT_NEAR(last.y, balance.Find("Icon")->WorldPosition().y, 1.0f);
  // 1234 plus the 50 for passing level 3.
  EXPECT_EQ(balanceText(), "1284");
  EXPECT_EQ(TextAt(UIType::MainPanel, "LeftTopBg/Btn_Gold/Text_Gold"), "1284");
}

// The longest texts of both lists, in each language, fit where they stand: a line that does not
// wrap would run into its neighbour (a long condition under the claim button).
TEST_F(AchivePanelTest, EveryRowsTextsFitTheirPlacesInEachLanguage) {
  for (const char* language : {"en", "zh"}) {
    for (const bool claimable : {true, false}) {
      SCOPED_TRACE(std::string(language) + (claimable ? " claimable" : " in progress"));
      ASSERT_TRUE(Lang::Use(language));
      // 600000 is above the highest score row (500000), and 100 uses meet the highest skill row.
      // The other pass resets both to 0, since the profile carries over between passes.
      Data().SetCurrScore(claimable ? 600000 : 0);
      Data().SetUsedSkillCount(claimable ? 100 : 0);
      Data().playerInfo.gold = 999999999;
      AchivePanel& window = Open();
      // A std::function, since the lambda has to call itself by name. It starts at the window's
      // root, so the balance with its nine-digit gold is measured along with the rows.
      const std::function<void(engine::Node&)> check = [&](engine::Node& node) {
        if (!node.ActiveInHierarchy())
          return;
        if (auto* label = node.GetComponent<engine::Label>(); label != nullptr && !label->Wrap()) {
          EXPECT_LE(label->PreferredWidth(), node.WorldRect().w + 0.5f) << label->Text();
        }
        for (size_t i = 0; i < node.ChildCount(); ++i)
          check(*node.Child(i));
      };
      check(window.GetNode());
      // The window is closed in each pass so that the next one opens it again with the new
      // language and profile.
      window.Close();
      Seconds(0.3);
    }
  }
}

TEST_F(AchivePanelTest, ShorterListsHideTheirSurplusItemsAtTheNextOpening) {
  AchivePanel& window = Open();
  EXPECT_EQ(Shown(*window.Ts_DoingGrid).size(), 15u);
  EXPECT_TRUE(window.Ts_GetNone->ActiveSelf());
  window.Close();
  Seconds(0.3);

  Data().SetCurrScore(6500);  // level 11: levels 3, 5, 10 and scores 1000, 5000
  Data().SetUsedSkillCount(10);
  AchivePanel& again = Open();
  EXPECT_EQ(Shown(*again.Ts_GetGrid),
            (std::vector<std::string>{"Pass level 3/50", "Pass level 5/100", "Pass level 10/200",
                                      "Reach a score of 1,000/50", "Reach a score of 5,000/100",
                                      "Use a skill once/50", "Use skills 10 times/150"}));
  // Seven of the 15 rows are claimable, so 8 remain.
  EXPECT_EQ(Shown(*again.Ts_DoingGrid).size(), 8u);

  // The first item is tapped each time: after a claim the remaining rows move up into the reused
  // items. The rewards add up to 50 + 100 + 200 + 50 + 100 + 50 + 150 = 700.
  for (int claim = 0; claim < 7; ++claim)
    Tap(*again.Ts_GetGrid->Child(0)->Find("BtnGet"));
  EXPECT_EQ(Data().playerInfo.gold, 700);
  EXPECT_EQ(again.Ts_GetGrid->ChildCount(), 7u) << "items are reused, not destroyed";
  EXPECT_TRUE(again.Ts_GetNone->ActiveSelf());

  // Escape taps the window's close control.
  engine::Input::PushKey(engine::Key::Escape);
  Seconds(0.3);
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::AchivePanel));
}

TEST_F(AchivePanelTest, RowsShowTheirProgressAndTheKeyboardAndTheWheelReachEveryRow) {
  Data().SetCurrScore(350);
  Data().SetCurrLevel(3);
  // Three uses meet only "Use a skill once", which becomes the single claimable row. That is why
  // row 11 below is the next skill row, 10 times.
  Data().SetUsedSkillCount(3);
  AchivePanel& window = Open();
  engine::Node& doing = *window.Ts_DoingGrid;
  const auto progress = [&](size_t row) {
    return doing.Child(row)->Find("Progress")->GetComponent<engine::Label>()->Text();
  };
  ASSERT_EQ(Shown(doing).size(), 14u);
  EXPECT_EQ(Shown(doing)[0], "Pass level 3/50");
  // Being on level 3 means two levels are passed.
  EXPECT_EQ(progress(0), "2 / 3") << "levels passed";
  EXPECT_EQ(Shown(doing)[6], "Reach a score of 1,000/50");
  EXPECT_EQ(progress(6), "350 / 1,000");
  EXPECT_EQ(Shown(doing)[11], "Use skills 10 times/150");
  EXPECT_EQ(progress(11), "3 / 10");

  const auto key = [&](engine::Key k) {
    engine::Input::PushKey(k);
    Frames(1);
  };
  // The limit on presses turns a focus that never arrives into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 10 && ui.Events().FocusedNode() != window.Ts_GetGrid->Child(0); ++i)
    key(engine::Key::Tab);
  ASSERT_EQ(ui.Events().FocusedNode(), window.Ts_GetGrid->Child(0)) << "the claimable row";
  key(engine::Key::Enter);
  EXPECT_EQ(Data().playerInfo.gold, 50) << "Enter claims";
  EXPECT_EQ(Data().playerInfo.gotAchiveIds, std::vector<int>{12});

  // Down the rows in progress, past the ones in view: each comes into view as it is reached.
  const engine::Rect view = doing.Parent()->WorldRect();
  for (int i = 0; i < 40 && ui.Events().FocusedNode() != doing.Child(13); ++i)
    key(engine::Key::Down);
  ASSERT_EQ(ui.Events().FocusedNode(), doing.Child(13)) << "the last row";
  const engine::Rect last = doing.Child(13)->WorldRect();
  EXPECT_GE(last.y, view.y - 0.01f);
  EXPECT_LE(last.y + last.h, view.y + view.h + 0.01f);
  const float scrolled = doing.AnchoredPosition().y;
  EXPECT_GT(scrolled, 900) << "the list scrolled to its end";

  // Three notches of the wheel away from the player move it back up by 180.
  const glm::vec2 centre = view.Center();
  // Pointer events count y from the opposite edge to world rectangles, hence the flip against the
  // canvas height.
  engine::PointerEvent wheel{engine::PointerEvent::Type::Scroll,
                             {centre.x, engine::kDesignCanvasSize.y - centre.y}};
  wheel.scroll = {0, 3};
  engine::Input::Push(wheel);
  Frames(1);
  // Three notches give 180, so 60 each. Having scrolled more than 900, the list has room to move
  // the full distance without reaching its top.
  EXPECT_NEAR(doing.AnchoredPosition().y, scrolled - 180, 0.01);
}

}  // namespace
