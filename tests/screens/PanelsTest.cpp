/*
 * Drives the loading, confirm and GM windows through their own controls and checks the texts,
 * actions and player data that result. A window is opened with its data, given time to slide in
 * and then used by clicking its buttons. The GM tests type into a row and press its button, which
 * changes the score or level in DataMgr, and then read the tip or the log. Many steps build on the
 * values left by the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/ui/InputField.h"
#include "player/LevelData.h"
#include "screens/ConfirmPanel.h"
#include "screens/GMPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensFixture.h"

namespace {

using engine::LogLevel;

TEST(LoadingPanelTest, PercentagesInSinglePrecisionUpToSevenDigits) {
  // 0.3333333 times 100 is cut to seven significant digits, 33.33333, while whole percentages show
  // no decimals.
  for (const auto& [progress, text] : {std::pair{0.0f, "0%"},
                                       {0.45f, "45%"},
                                       {0.9f, "90%"},
                                       {0.3333333f, "33.33333%"},
                                       {1.0f, "100%"}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LoadingPanel::FormatPercent(progress), text);
  }
}

class PanelsTest : public test::ScreensFixture {
 protected:
  // Returns null when the window did not open or is of another class, so the caller has to check
  // the pointer before using it.
  template <class T>
  T* Open(UIType type, std::any data = {}) {
    UIMgr::Instance().OpenSync(type, std::move(data));
    Wait(0.3);
    return dynamic_cast<T*>(UIMgr::Instance().GetUIBase(type));
  }
};

TEST_F(PanelsTest, ConfirmShowsItsTextsHidesOnEitherButtonAndRunsThatAction) {
  std::string ran;
  // The actions capture `ran` by reference, so its text records which of them ran and in what
  // order.
  ConfirmData ask{true, [&] { ran += "sure;"; }, {}, "Title", "Detail"};
  auto* confirm = Open<ConfirmPanel>(UIType::ConfirmPanel, ask);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->title.Get()->Text(), "Title");
  EXPECT_EQ(confirm->detail.Get()->Text(), "Detail");
  EXPECT_FALSE(confirm->cancleBtn.Get()->GetNode().ActiveSelf()) << "onlySure hides cancel";
  confirm->sureBtn.Get()->Click();
  Wait(0.3);
  EXPECT_EQ(ran, "sure;");
  EXPECT_FALSE(UIMgr::Instance().IsOpen(UIType::ConfirmPanel));

  ask.onlySure = false;
  ask.cancelAction = [&] { ran += "cancel;"; };
  ask.sureAction = {};
  auto* again = Open<ConfirmPanel>(UIType::ConfirmPanel, ask);
  EXPECT_EQ(again, confirm) << "hidden, not closed: the next opening reuses it";
  EXPECT_TRUE(confirm->cancleBtn.Get()->GetNode().ActiveSelf());
  confirm->sureBtn.Get()->Click();
  Wait(0.3);
  EXPECT_EQ(ran, "sure;") << "no sure action: only hides";
  Open<ConfirmPanel>(UIType::ConfirmPanel, ask);
  confirm->cancleBtn.Get()->Click();
  EXPECT_EQ(ran, "sure;cancel;");
  // The window still shrinks away and takes clicks: an opening is answered once.
  confirm->cancleBtn.Get()->Click();
  confirm->sureBtn.Get()->Click();
  EXPECT_EQ(ran, "sure;cancel;");

  engine::LogCapture log(true);
  // The window expects a ConfirmData but gets an int. It still opens, and with the cancel button
  // hidden.
  EXPECT_NE(Open<ConfirmPanel>(UIType::ConfirmPanel, 42), nullptr) << "other data does not fail";
  EXPECT_FALSE(confirm->cancleBtn.Get()->GetNode().ActiveSelf());
}

class GMPanelTest : public PanelsTest {
 protected:
  GMPanelTest() { gm = Open<GMPanel>(UIType::GMPanel); }

  // Row 0 adds to the score and row 1 to the level. The text goes in before the click, because the
  // button's handler reads the field.
  void Enter(int row, const std::string& text) {
    engine::Node* grid = gm->Ts_GetGrid.Get();
    engine::Node* entry = grid->Child(static_cast<size_t>(row));
    entry->Find("InputField")->GetComponent<engine::InputField>()->SetText(text);
    entry->Find("Button")->GetComponent<engine::Button>()->Click();
  }

  GMPanel* gm = nullptr;
};

TEST_F(GMPanelTest, NumbersRaiseScoreAndLevelAndAnythingElseChangesNothing) {
  ASSERT_NE(gm, nullptr);
  engine::Node* grid = gm->Ts_GetGrid.Get();
  ASSERT_EQ(grid->ChildCount(), 2u);
  EXPECT_EQ(grid->Child(0)->Find("Text")->GetComponent<engine::Label>()->Text(), "添加经验");
  EXPECT_EQ(grid->Child(1)->Find("Text")->GetComponent<engine::Label>()->Text(), "添加等级");
  DataMgr& data = DataMgr::Instance();
  const int score = data.CurrScore();
  Enter(0, "5");
  EXPECT_EQ(data.CurrScore(), score + 5);
  // Read after the score has changed, since the five points may already have moved the level.
  const int level = data.CurrLevel();  // the score drives the level
  Enter(1, "2");
  EXPECT_EQ(data.CurrLevel(), level + 2);

  // Each text is entered in both rows, hence two errors per round. The last one is a proper number
  // but too large for an int.
  for (const char* bad : {"abc", "", "4.5", "7 7", "--3", "99999999999"}) {
    SCOPED_TRACE(bad);
    engine::LogCapture log;
    Enter(0, bad);
    Enter(1, bad);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GMPanel::kBadInput));
    EXPECT_EQ(gm->tipText.Get()->Text(), GMPanel::kBadInput);
  }
  EXPECT_EQ(data.CurrScore(), score + 5);
  EXPECT_EQ(data.CurrLevel(), level + 2);

  engine::LogCapture log;
  // This number fits an int by itself; only its sum with the current score, which is above zero by
  // now, does not. The whole entry is refused and not capped.
  Enter(0, "2147483647");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the result would pass 2147483647"));
  EXPECT_EQ(data.CurrScore(), score + 5) << "no overflow past the largest score";
}

TEST_F(GMPanelTest, SignedAndSpacedNumbersAreTakenAndNoValueFallsBelowZero) {
  DataMgr& data = DataMgr::Instance();
  Enter(0, "40");
  const int score = data.CurrScore();
  struct Case {
    const char* text;
    int score;
  };
  // Each entry works on the result of the one before. From 40 the scores would be 37, 44, 46, 45
  // and then 0, where the last entry takes away only the 45 that are left.
  const Case cases[] = {
      {"-3", score - 3},     {" 7 ", score + 4}, {"+2", score + 6},
      {"\t-1\n", score + 5}, {"-99999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    Enter(0, c.text);
    EXPECT_EQ(data.CurrScore(), c.score);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
  EXPECT_EQ(gm->tipText.Get()->Text(),
            "添加经验 " + std::to_string(-(score + 5)) + " (asked -99999)")
      << "the tip tells the change made";
}

TEST_F(GMPanelTest, TheLevelStaysBetweenTheFirstAndTheLastLevel) {
  DataMgr& data = DataMgr::Instance();
  const int last = LevelData::Instance()->MaxLevel();
  data.SetCurrLevel(3);
  struct Case {
    const char* text;
    int level;
    const char* tip;
  };
  // Starting at level 3, -99 stops at 1, a change of -2. The next -1 changes nothing, and 1 leads
  // to level 2. The tip adds the number asked for only when the change made differs from it. The
  // last tip depends on the table's size, so it is built below as a rise from 2 to the last level.
  const Case cases[] = {
      {"-99", 1, "添加等级 -2 (asked -99)"},
      {"-1", 1, "添加等级 +0 (asked -1)"},
      {"1", 2, "添加等级 +1"},
      {"+99999", last, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Enter(1, c.text);
    EXPECT_EQ(data.CurrLevel(), c.level);
    EXPECT_EQ(gm->tipText.Get()->Text(),
              c.tip != nullptr
                  ? c.tip
                  : "添加等级 +" + std::to_string(last - 2) + " (asked " + c.text + ")");
  }
}

TEST_F(GMPanelTest, ReopeningReusesTheRowsAndBindsEachButtonOnce) {
  // Close and Hide are both tried, as either could leave old rows or handlers behind. The pointer
  // is fetched again after each opening, because a closed window need not come back as the same
  // object.
  gm->Close();
  Wait(0.3);
  gm = Open<GMPanel>(UIType::GMPanel);
  gm->Hide();
  Wait(0.3);
  gm = Open<GMPanel>(UIType::GMPanel);
  ASSERT_EQ(gm->Ts_GetGrid.Get()->ChildCount(), 2u);
  const int score = DataMgr::Instance().CurrScore();
  // This is the third opening, so a handler added each time would raise the score by 9 instead of
  // 3.
  Enter(0, "3");
  EXPECT_EQ(DataMgr::Instance().CurrScore(), score + 3) << "one handler, not one per opening";
  EXPECT_EQ(gm->Btn_Close.Get()->GetNode().Find("RedPoint"), nullptr) << "no badge on closing";
}

}  // namespace
