// The HUD, its level banner and the windows a player opens from it, in each language: every text
// fits its place.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "res/Lang.h"
#include "screens/HudFixture.h"
#include "screens/RewardShowUI.h"

namespace {

using test::Grid;
using test::Level3;

const Grid& kBoard = test::kNoGroupBoard;

class LanguageScreensTest : public test::HudFixture {
 protected:
  LanguageScreensTest() : HudFixture(Level3(kBoard)) { Seconds(2); }

  // A line that does not wrap stays within its width (else it runs into its neighbour); wrapped
  // lines stay within the height.
  static void ExpectTextsFit(engine::Node& node) {
    if (!node.ActiveInHierarchy())
      return;
    if (auto* label = node.GetComponent<engine::Label>();
        label != nullptr && !label->Text().empty()) {
      const engine::Rect rect = node.WorldRect();
      if (label->Wrap())
        EXPECT_LE(label->PreferredHeight(), rect.h + 0.5f) << node.Name() << ": " << label->Text();
      else
        EXPECT_LE(label->PreferredWidth(), rect.w + 0.5f) << node.Name() << ": " << label->Text();
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
      ExpectTextsFit(*node.Child(i));
  }
};

TEST_F(LanguageScreensTest, EveryTextFitsItsPlaceInEachLanguage) {
  struct Window {
    const char* button;  // the HUD's button that opens it
    UIType type;
  };
  const Window windows[] = {{"Btn_Setting", UIType::SettingPanel},
                            {"Btn_Restart", UIType::ConfirmPanel},
                            {"Skills/Grid_Skill/Btn_Replace", UIType::SkillReplacePanel},
                            {"Skills/Grid_Skill/Btn_Knap", UIType::SkillKnapPanel}};
  for (std::string_view language : Lang::Codes()) {
    SCOPED_TRACE(std::string(language));
    ASSERT_TRUE(Lang::Use(language));
    Frames(1);
    ExpectTextsFit(UIMgr::Instance().GetUIBase(UIType::MainPanel)->GetNode());
    RewardShowUI::Instance()->ShowBanner(Lang::Format("banner.level", {Lang::Number(1000)}));
    Seconds(0.5);
    ExpectTextsFit(*RewardShowUI::Instance()->mLevelBanner);
    Seconds(1);
    for (const Window& window : windows) {
      SCOPED_TRACE(window.button);
      Tap(At(UIType::MainPanel, window.button));
      Seconds(0.5);
      ASSERT_TRUE(UIMgr::Instance().IsOpen(window.type));
      ExpectTextsFit(UIMgr::Instance().GetUIBase(window.type)->GetNode());
      engine::Input::PushKey(engine::Key::Escape);
      Seconds(0.5);
    }
  }
}

}  // namespace
