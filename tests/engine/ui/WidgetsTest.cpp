/*
 * Checks the widgets' own state and callbacks, plus the event list they notify through. The event
 * list test calls Invoke directly; the others build widgets on one canvas and drive them by calls,
 * taps, text or keys, then compare values, tints, layout and recorded notifications.
 * Interactability and programmatic clicks are checked without running a frame after the change,
 * while queued input takes effect only once a frame has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/EventList.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Node;

// One Invoke meets each hazard in turn: the first handler adds another and removes the second, the
// third throws, and the last must still run. The expected calls are therefore just "first 1" and
// "last 1".
TEST(EventListTest, HandlersAddedDuringInvokeWaitAndRemovedOnesAreSkipped) {
  engine::EventList<int> list;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference. The real id is stored
  // below, before Invoke reads it.
  engine::EventList<int>::Id second = 0;
  list.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    list.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    list.Remove(second);
  });
  second = list.Add([&](int) { calls.push_back("second"); });
  list.Add([](int) { throw std::runtime_error("boom"); });
  list.Add([&](int v) { calls.push_back("last " + std::to_string(v)); });

  // The capture has to exist before Invoke, because the exception is caught inside the list and
  // shows up only as a logged error.
  engine::LogCapture log;
  list.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));

  calls.clear();
  list.RemoveAll();
  list.Invoke(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(list.Count(), 0u);
}

class WidgetsTest : public ::testing::Test {
 protected:
  test::UiTestScene scene;
  // The initialiser uses `scene`, so `scene` must stay declared above this member.
  Node* canvas = scene.AddCanvas("Canvas", 0);
};

TEST_F(WidgetsTest, AProgrammaticClickActsLikeATap) {
  int clicks = 0;
  engine::Button* button =
      test::UiTestScene::AddButton(canvas, "Button", {360, 640}, {100, 100}, &clicks);
  scene.Step();
  // Click runs the handlers before it returns, so the count is read without another frame.
  button->Click();
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  button->Click();
  // The button is enabled again first, so that the group's fader is the only thing that can refuse
  // the next click.
  button->SetInteractable(true);
  auto* fader = canvas->AddComponent<engine::GroupFader>();
  fader->SetInteractable(false);
  button->Click();
  EXPECT_EQ(clicks, 1) << "neither a disabled button nor one in a disabled group clicks";
  engine::ComponentFacts facts;
  // The button's own flag is on at this point, so the reported false comes from the fader above
  // it: the facts give the effective state.
  button->Describe(facts);
  EXPECT_EQ(facts.interactable, false);

  fader->SetInteractable(true);
  button->GetNode().SetActive(false);
  button->Click();
  EXPECT_EQ(clicks, 1) << "an inactive button does not click";
}

// Interactability is kept between reads: a change anywhere up the tree is seen by the next read,
// in the same frame.
TEST_F(WidgetsTest, InteractabilityFollowsEveryChangeAboveTheButtonAtOnce) {
  struct Tree {
    Node* outer;
    engine::GroupFader* outerFader;
    Node* inner;
    Node* gated;  // beside `outer`, under a fader that turns interaction off
    engine::Button* button;
  };
  // `setUp` brings a fresh tree into the `before` state, and `change` is the single edit that must
  // turn the answer into `after`.
  struct Case {
    const char* name;
    std::function<void(Tree&)> setUp;
    std::function<void(Tree&)> change;
    bool before;
    bool after;
  };
  const auto none = [](Tree&) {};
  const auto gateOuter = [](Tree& t) { t.outerFader->SetInteractable(false); };
  // The cases cover a fader's own flags, its being added, disabled or destroyed, its node's active
  // state, and moves in the tree. Each one flips the answer, so a stale kept value can't pass.
  const Case cases[] = {
      {"the outer fader turns interaction off", none, gateOuter, true, false},
      {"the gating fader is disabled", gateOuter, [](Tree& t) { t.outerFader->SetEnabled(false); },
       false, true},
      {"the gating fader's node is deactivated", gateOuter,
       [](Tree& t) { t.outer->SetActive(false); }, false, true},
      {"the gating fader is destroyed", gateOuter,
       [](Tree& t) { engine::World::DestroyImmediate(t.outerFader); }, false, true},
      {"a gating fader is added between", none,
       [](Tree& t) { t.inner->AddComponent<engine::GroupFader>()->SetInteractable(false); }, true,
       false},
      {"an inner fader starts ignoring its parents",
       [](Tree& t) {
         // The new inner fader allows interaction itself but still obeys its parents, so the
         // button starts out blocked. Ignoring the parent groups then frees it, although the outer
         // fader stays off.
         t.outerFader->SetInteractable(false);
         t.inner->AddComponent<engine::GroupFader>();
       },
       [](Tree& t) { t.inner->GetComponent<engine::GroupFader>()->SetIgnoreParentGroups(true); },
       false, true},
      {"the button moves under the gated node", none,
       [](Tree& t) { t.button->GetNode().SetParent(t.gated); }, true, false},
      {"an ancestor moves under the gated node", none, [](Tree& t) { t.inner->SetParent(t.gated); },
       true, false},
      {"an ancestor leaves the gated outer node", gateOuter,
       [](Tree& t) { t.inner->SetParent(t.gated->Parent()); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* root = scene.AddCanvas(std::string("Tree ") + c.name, 1);
    Tree t{};
    t.outer = root->CreateChild("Outer");
    t.outerFader = t.outer->AddComponent<engine::GroupFader>();
    t.inner = t.outer->CreateChild("Inner");
    t.gated = root->CreateChild("Gated");
    t.gated->AddComponent<engine::GroupFader>()->SetInteractable(false);
    t.button = test::UiTestScene::AddButton(t.inner, "Button", {360, 640}, {100, 100});
    scene.Step();
    c.setUp(t);
    // This read matters beyond its own check: it makes the button keep an answer. Without it the
    // second read would be computed afresh, and a change that failed to drop the kept value would
    // go unnoticed. For the same reason no frame runs between the two reads.
    EXPECT_EQ(t.button->IsInteractable(), c.before);
    c.change(t);
    EXPECT_EQ(t.button->IsInteractable(), c.after);
  }
}

TEST_F(WidgetsTest, TheTintOfAButtonFollowsItsState) {
  engine::Button* button = test::UiTestScene::AddButton(canvas, "Button", {360, 640}, {100, 100});
  auto* image = button->GetNode().GetComponent<engine::Image>();
  scene.Step();
  EXPECT_EQ(image->Tint(), button->normalColor);
  button->SetInteractable(false);
  // One frame has to be enough, and the comparison is exact, so a tint that faded gradually would
  // fail here.
  scene.Step();
  EXPECT_EQ(image->Tint(), button->disabledColor);
  EXPECT_EQ(image->Color(), glm::vec4(1.0f)) << "the tint leaves the colour alone";
}

TEST_F(WidgetsTest, TapsOnATrackSetTheSliderAndItsFill) {
  // The slider's node has no image of its own. The Track child, which covers it exactly, is hit
  // instead and the press goes up to the slider.
  Node* node = test::UiTestScene::AddRect(canvas, "Slider", {360, 640}, {400, 40});
  auto* slider = node->AddComponent<engine::Slider>();
  test::UiTestScene::AddImage(node, "Track", {200, 20}, {400, 40});
  Node* fill = node->CreateChild("Fill");
  fill->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  slider->fillRect = fill;
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float v) { changes.push_back(v); });
  scene.Step();

  // The track starts at x = 360 - 200 = 160 and is 400 wide, so a tap 300 along it means 300 / 400
  // = 0.75. The fill's right anchor moves to the same fraction, which makes it 300 wide.
  scene.Tap({160 + 300, 640});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
  EXPECT_NEAR(fill->GetRectLayout().anchorMax.x, 0.75f, 1e-4);
  EXPECT_NEAR(fill->WorldRect().w, 300, 0.01) << "the fill spans the track up to the value";

  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  // Values are rounded and clamped before they are stored: 3.4 becomes 3, and 99 becomes the
  // maximum, 10.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->Value(), 3);
  slider->SetValue(99);
  EXPECT_EQ(slider->Value(), 10);
  // Taps and SetValue both notify, with the stored value and not the requested one. The tap's down
  // and up give a single entry, and changing the range or the whole-number mode adds none.
  EXPECT_EQ(changes, (std::vector<float>{0.75f, 3, 10}));
}

TEST_F(WidgetsTest, AToggleFlipsOnTapAndShowsItsMarkOnlyWhenOn) {
  Node* node = &test::UiTestScene::AddImage(canvas, "Toggle", {360, 640}, {80, 80})->GetNode();
  auto* toggle = node->AddComponent<engine::Toggle>();
  // The mark covers the middle of the toggle, so the taps below land on it and must go up to the
  // toggle.
  toggle->graphic = test::UiTestScene::AddImage(node, "Mark", {40, 40}, {60, 60});
  std::vector<bool> values;
  toggle->onValueChanged.Add([&](bool on) { values.push_back(on); });
  scene.Step();
  // A toggle starts off, and its mark is hidden through the tint's alpha while the node itself
  // stays in place. Three taps then leave it on.
  EXPECT_EQ(toggle->graphic->Tint().a, 0);
  scene.Tap({360, 640});
  scene.Tap({360, 640});
  scene.Tap({360, 640});
  EXPECT_EQ(values, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(toggle->graphic->Tint().a, 1);
}

TEST_F(WidgetsTest, AnInputFieldTakesTypedTextIntoItsLabel) {
  Node* node = &test::UiTestScene::AddImage(canvas, "Field", {360, 640}, {400, 60})->GetNode();
  auto* field = node->AddComponent<engine::InputField>();
  Node* text = test::UiTestScene::AddRect(node, "Text", {200, 30}, {400, 60});
  field->textComponent = text->AddComponent<engine::Label>();
  field->placeholder = test::UiTestScene::AddRect(node, "Hint", {200, 30}, {400, 60});
  // The limit counts characters, not bytes: "ab中文" fills it although it takes 8 bytes in UTF-8.
  field->SetCharacterLimit(4);
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
  scene.Step();
  EXPECT_TRUE(field->placeholder->ActiveSelf());

  scene.Tap({360, 640});
  ASSERT_TRUE(field->IsEditing());
  // All of this arrives in one frame, and text and keys must keep their order. "ab" and "中文" reach
  // the limit of 4, so "x" is dropped; Backspace then removes the whole of "文", leaving "ab中".
  // Handled before the text, Backspace would have had nothing to remove.
  engine::Input::PushText("ab");
  engine::Input::PushText("中文x");
  engine::Input::PushKey(engine::Key::Backspace);
  engine::Input::PushKey(engine::Key::Space);  // typed as text, never a tap
  scene.Step();
  EXPECT_EQ(field->Text(), "ab中");
  // The caret is added to the label only; the field's own text stays free of it, so onEndEdit
  // doesn't report it either.
  EXPECT_EQ(field->textComponent->Text(), "ab中|") << "the caret shows while editing";
  EXPECT_FALSE(field->placeholder->ActiveSelf());

  scene.Key(engine::Key::Enter);
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(field->textComponent->Text(), "ab中");
  EXPECT_EQ(ended, (std::vector<std::string>{"ab中"}));
}

}  // namespace
