/*
 * Drives ScriptFacade's static helpers against a small live node tree and checks the effect on the
 * nodes and components themselves. The fixture builds that tree anew for each test, and the bound
 * actions append to a shared journal, so its contents show which actions ran and in what order.
 * Targets are passed as a node, a button or a label, with or without a path below them.
 */
#include "widgets/ScriptFacade.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/UiTestScene.h"
#include "widgets/MultiEventButton.h"
#include "widgets/UGUIEventListener.h"

namespace {

// A window-like tree: Root/Bg/Btn_Gold (a button) with Text_Gold (a label) under it.
class ScriptFacadeTest : public testing::Test, public test::UiTestScene {
 protected:
  ScriptFacadeTest() {
    root = AddCanvas("Root", 0);
    engine::Node* bg = root->CreateChild("Bg");
    bg->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    gold = AddButton(bg, "Btn_Gold", {360, 640}, {200, 100});
    text = gold->GetNode().CreateChild("Text_Gold")->AddComponent<engine::Label>();
    Step();
  }

  engine::Node* root = nullptr;
  engine::Button* gold = nullptr;
  engine::Label* text = nullptr;
  std::vector<std::string> journal;
};

TEST_F(ScriptFacadeTest, BindingTwiceKeepsOnlyTheLastAction) {
  ScriptFacade::AddButtonListener(root, "Bg/Btn_Gold", [this] { journal.push_back("first"); });
  // Names the same button by its component instead of by path, so replacing the first action can't
  // depend on how the button was addressed.
  ScriptFacade::AddButtonListener(gold, [this] { journal.push_back("second"); });
  Tap({360, 640});
  EXPECT_EQ(journal, std::vector<std::string>{"second"});
  // The count shows that the old action was removed, not merely overruled.
  EXPECT_EQ(gold->onClick.Count(), 1u);
}

TEST_F(ScriptFacadeTest, BindingAPathWithoutAButtonAddsOne) {
  ScriptFacade::AddButtonListener(root, "Bg", [this] { journal.push_back("bg"); });
  engine::Button* added = root->Find("Bg")->GetComponent<engine::Button>();
  ASSERT_NE(added, nullptr);
  added->Click();
  EXPECT_EQ(journal, std::vector<std::string>{"bg"});
  ScriptFacade::AddButtonListener(root, "Bg/Missing", [this] { journal.push_back("lost"); });
  // Bg holds just the Button added above: a path that leads nowhere must not put a button on the
  // last node it did find.
  EXPECT_EQ(root->Find("Bg")->ComponentCount(), 1u);
}

TEST_F(ScriptFacadeTest, SetTextHidesTheLabelForAnEmptyTextAndShowsItAgain) {
  ScriptFacade::SetText(root, "Bg/Btn_Gold/Text_Gold", "");
  EXPECT_FALSE(text->Enabled());
  EXPECT_EQ(text->Text(), "");
  ScriptFacade::SetText(gold, "Text_Gold", "1250");
  EXPECT_TRUE(text->Enabled());
  EXPECT_EQ(text->Text(), "1250");
  ScriptFacade::SetText(text, "", "7");
  EXPECT_EQ(text->Text(), "7") << "the empty path is the target itself";
}

TEST_F(ScriptFacadeTest, GetChildSetsTheFlagOnlyOnAFoundNode) {
  EXPECT_EQ(ScriptFacade::GetChild(root, "Bg/Nothing", false), nullptr);
  // The failed lookup carried the flag false, so Bg being active proves that the flag didn't land
  // on the parent.
  EXPECT_TRUE(root->Find("Bg")->ActiveSelf());
  EXPECT_EQ(ScriptFacade::GetChild(root, "Bg/Btn_Gold", false), &gold->GetNode());
  EXPECT_FALSE(gold->GetNode().ActiveSelf());
  // The node was deactivated just above, so the lookup by type name has to work on inactive nodes
  // too.
  EXPECT_EQ(ScriptFacade::GetChildComponent(root, "Bg/Btn_Gold", "Button"), gold);
  EXPECT_EQ(ScriptFacade::GetChildComponent(root, "Bg/Btn_Gold", "Slider"), nullptr);
}

TEST_F(ScriptFacadeTest, ReleaseOfAMultiEventButtonKeepsPressAndRelease) {
  engine::Node* node = &AddImage(root, "Multi", {100, 100}, {80, 80})->GetNode();
  auto* multi = node->AddComponent<MultiEventButton>();
  multi->onClick.Add([] {});
  multi->OnDoubleClick().Add([] {});
  multi->onDown().Add([] {});
  multi->onUp().Add([] {});
  // The reference is read again after the release, which therefore has to clear the listener's
  // handlers and leave the component in place.
  UGUIEventListener& listener = UGUIEventListener::Get(*node);
  listener.onClick = [](engine::Node&) {};
  listener.onEnter = [](engine::Node&) {};

  ScriptFacade::ReleaseListener(node);
  EXPECT_EQ(multi->onClick.Count(), 0u);
  EXPECT_EQ(multi->OnDoubleClick().Count(), 0u);
  EXPECT_EQ(multi->onDown().Count(), 1u);
  EXPECT_EQ(multi->onUp().Count(), 1u);
  EXPECT_FALSE(listener.onClick);
  EXPECT_TRUE(listener.onEnter) << "enter and exit are not the facade's";
}

}  // namespace
