/*
 * Checks that the HUD's labels and level bar follow the player's data, both when the panel opens
 * and when a score changes while it is shown. The tests set scores through DataMgr, whose events
 * reach the panel, then step simulated time and read the labels and the bar's fill. The bar's
 * progress is the level plus the share of its span that is done: 100 points in level 3, whose span
 * is 500, are 3.2 and fill 0.2.
 */
#include "screens/MainPanel.h"

#include <gtest/gtest.h>

#include "screens/HudFixture.h"

namespace {

constexpr EventCenterType kHudEvents[] = {
    EventCenterType::E_DollarChanged, EventCenterType::E_GoldChanged,
    EventCenterType::E_LevelChanged,  EventCenterType::E_ScoreChanged,
    EventCenterType::E_EnergyChanged, EventCenterType::E_MaxScoreChanged,
    EventCenterType::E_GuideLevelEnd};

// The start scene's HUD over the shipped level table (spans 500, 550, 650, ... from level 3).
class MainPanelTest : public test::HudFixture {
 protected:
  MainPanel& Hud() {
    auto* hud = dynamic_cast<MainPanel*>(UIMgr::Instance().GetUIBase(UIType::MainPanel));
    EXPECT_NE(hud, nullptr);
    return *hud;
  }
  float Fill() { return Hud().Img_SliderFill->FillAmount(); }
  std::string Text(const char* path) { return TextAt(UIType::MainPanel, path); }

  // An event nobody listens to has no chain, so null counts as zero.
  static size_t Listeners(EventCenterType id) {
    const auto chain = EventCenter::GetMethods(id);
    return chain == nullptr ? 0 : chain->size();
  }
};

TEST_F(MainPanelTest, OpenShowsEveryLabelFromTheProfileAndTheBarAtOnce) {
  EXPECT_EQ(Text("Level/Text_Level"), "1");
  EXPECT_EQ(Text("Level/Text_NextLevel"), "2");
  EXPECT_EQ(Fill(), 0.0f) << "the guide levels show an empty bar";
  EXPECT_FALSE(Hud().Btn_GM->GetNode().ActiveSelf());

  // These fields are written directly, which raises no event; it is the Open call below that
  // brings them to the labels.
  PlayerInfo& profile = Data().playerInfo;
  profile.gold = 999999999;
  profile.dollar = 0.1 + 0.2;
  profile.energy = 12;
  // Levels 3 and 4 take 500 + 550 = 1050 points, so 1300 is 250 into level 5.
  Data().SetCurrScore(1300);  // level 5, 250 of 650 in
  Data().SetCurrScore(250);   // back to level 3, half way; best stays 1300
  UIMgr::Instance().Open(UIType::MainPanel);
  EXPECT_EQ(Text("LeftTopBg/Btn_Gold/Text_Gold"), "999999999");
  EXPECT_EQ(Text("LeftTopBg/Btn_Dollar/Text_Dollar"), "0.3");
  EXPECT_EQ(Text("RightTopBg/EnergyImg/Text_Energy"), "12");
  EXPECT_EQ(Text("Score/Text_Scrore"), "250");
  EXPECT_EQ(Text("Level/MaxScore/MaxScoreBg/Text_MaxScore"), "1300");
  EXPECT_EQ(Text("Level/Text_Level"), "3");
  EXPECT_EQ(Text("Level/Text_NextLevel"), "4");
  EXPECT_FLOAT_EQ(Fill(), 0.5f) << "set within the call, no animation";
}

TEST_F(MainPanelTest, GainAnimatesAndASecondGainContinuesFromWhereTheBarIs) {
  Data().SetCurrScore(100);  // leaves the guide levels: 3.2
  Seconds(1);
  // With the remembered progress at -1 the bar has no position to continue from, so it starts at
  // the old score's 3.2.
  Hud().nowSliderProgess = -1;
  Data().SetCurrScore(200);  // 3.2 -> 3.4
  EXPECT_NEAR(Fill(), 0.2f, 1e-4) << "starts from the score before the gain";
  Seconds(0.25);
  const float midway = Fill();
  EXPECT_GT(midway, 0.3f) << "eased out: past half way at half time";
  EXPECT_LT(midway, 0.4f);

  Data().SetCurrScore(300);  // on to 3.6, from where the bar is
  Frames(1);
  EXPECT_GE(Fill(), midway);
  EXPECT_LT(Fill(), 0.45f);
  Seconds(0.25);
  EXPECT_LT(Fill(), 0.6f) << "the second animation takes its own 0.5 s";
  Seconds(0.3);
  EXPECT_NEAR(Fill(), 0.6f, 1e-4);
  EXPECT_NEAR(Hud().nowSliderProgess, 3.6f, 1e-4);
}

TEST_F(MainPanelTest, CrossingALevelWrapsTheBarAndChangesBothLevelLabelsAtOnce) {
  Data().SetCurrScore(400);  // 3.8
  Seconds(1);
  Data().SetCurrScore(600);  // 4 + 100 / 550
  EXPECT_EQ(Text("Level/Text_Level"), "4");
  EXPECT_EQ(Text("Level/Text_NextLevel"), "5");
  float highest = 0;
  bool wrapped = false;
  // Forty frames are about 0.67 s, longer than the 0.5 s animation. A low fill counts as a wrap
  // only after a nearly full one has been seen.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    highest = std::max(highest, Fill());
    wrapped = wrapped || (highest > 0.9f && Fill() < 0.1f);
  }
  EXPECT_TRUE(wrapped) << "ran to full, then on from empty";
  EXPECT_NEAR(Fill(), 100.0f / 550.0f, 1e-4);

  // Restart's fall to 0 runs the bar back down through level 3 to its start.
  Data().SetCurrScore(0);
  EXPECT_EQ(Text("Level/Text_Level"), "3");
  Seconds(0.6);
  EXPECT_NEAR(Fill(), 0.0f, 1e-4);
}

TEST_F(MainPanelTest, TheBarIsEmptyInTheProfilesGuideLevelsOnly) {
  Data().SetCurrScore(250);  // level 3, half way
  // Level 0 is none the game reaches; it tells the profile's own rule from a copy of it.
  for (const int level : {0, 1, 2, 3}) {
    SCOPED_TRACE(level);
    // The score of 250 would half fill the bar, so an empty bar can only come from the level set
    // here.
    Data().playerInfo.currLevel = level;
    Hud().SetSlider(0);
    EXPECT_EQ(Fill() == 0.0f, Data().isGuideLevel());
  }
}

TEST_F(MainPanelTest, TheLastLevelShowsAFullBar) {
  Data().SetCurrScore(100000000);
  EXPECT_EQ(Fill(), 1.0f);
  Seconds(1);
  EXPECT_EQ(Fill(), 1.0f) << "never animates";
}

TEST_F(MainPanelTest, DisablingAndEnablingLeavesExactlyOneSubscriptionEach) {
  std::vector<size_t> before;
  for (EventCenterType id : kHudEvents)
    before.push_back(Listeners(id));
  MainPanel& panel = Hud();
  engine::Node& hud = panel.GetNode();
  for (int i = 0; i < 2; ++i) {
    hud.SetActive(false);
    for (size_t e = 0; e < std::size(kHudEvents); ++e)
      EXPECT_EQ(Listeners(kHudEvents[e]), before[e] - 1) << ToString(kHudEvents[e]);
    // The label still reads "0" in the second round, although the panel was enabled in between
    // with 50 points. Enabling only subscribes again; the text catches up with the next event, as
    // the 120 below shows.
    Data().SetCurrScore(50 + i);
    EXPECT_EQ(panel.Text_Scrore->Text(), "0") << "no reaction while disabled";
    hud.SetActive(true);
  }
  for (size_t e = 0; e < std::size(kHudEvents); ++e)
    EXPECT_EQ(Listeners(kHudEvents[e]), before[e]) << ToString(kHudEvents[e]);
  Data().SetCurrScore(120);
  EXPECT_EQ(Text("Score/Text_Scrore"), "120");
}

}  // namespace
