/*
 * Drives buttons and event listeners with simulated pointer input and checks which callbacks fire,
 * in what order and when. The two fixtures join the gtest base with a UI scene, build their canvas
 * in the constructor and run a frame before the test body starts. Handlers append to a journal,
 * and the tests compare it as a whole, so an extra event fails as surely as a missing one. Time
 * passes only through the frames a test steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTestScene.h"
#include "widgets/CoolButton.h"
#include "widgets/EventTransmitter.h"
#include "widgets/MultiEventButton.h"
#include "widgets/UGUIEventListener.h"

namespace {

// Taps aim at this point, where the tapped widgets are placed.
constexpr glm::vec2 kAt{360, 640};

// A multi-event button in the middle of the canvas whose reports land in a journal with the
// game time they came at.
class MultiEventButtonTest : public testing::Test, public test::UiTestScene {
 protected:
  MultiEventButtonTest() {
    engine::Node* canvas = AddCanvas("Canvas", 0);
    engine::Node* node = &AddImage(canvas, "Btn", kAt, {200, 100})->GetNode();
    button = node->AddComponent<MultiEventButton>();
    button->onClick.Add([this] { Note("click"); });
    button->OnDoubleClick().Add([this] { Note("double"); });
    button->onDown().Add([this] { Note("down"); });
    button->onUp().Add([this] { Note("up"); });
    Step();
  }

  // Fills two vectors in step, so times[i] is the moment of journal[i]; the click timing test
  // relies on that pairing.
  void Note(const std::string& what) {
    journal.push_back(what);
    times.push_back(engine::Time::TimeSinceStart());
  }
  // Frames until `seconds` of game time have passed.
  void Wait(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }

  MultiEventButton* button = nullptr;
  std::vector<std::string> journal;
  std::vector<double> times;
};

TEST_F(MultiEventButtonTest, TwoTapsInsideTheWindowAreOneDoubleClickAndNoClick) {
  Tap(kAt);
  Wait(0.1 - kStep);
  Tap(kAt);
  // Waits well past the 0.25 s window, so a single click wrongly left pending would still land in
  // the journal.
  Wait(1.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "down", "up", "double"}));
  EXPECT_FALSE(button->IsPending());
}

TEST_F(MultiEventButtonTest, TapsFartherApartAreTwoClicksEachLateByTheWindow) {
  Tap(kAt);
  const double first = engine::Time::TimeSinceStart();
  // The pending click limits how long the app may sleep. Zero would mean running frames for
  // nothing, and more than 0.25 s would deliver the click late.
  EXPECT_GT(app.IdleWait(), 0) << "an idle window sleeps through the double-click window";
  EXPECT_LE(app.IdleWait(), 0.25) << "and wakes when it closes";
  Wait(0.4 - kStep);
  Tap(kAt);
  const double second = engine::Time::TimeSinceStart();
  Wait(1.0);
  ASSERT_EQ(journal, (std::vector<std::string>{"down", "up", "click", "down", "up", "click"}));
  // Entries 2 and 5 of the six are the clicks. Each may come up to one frame before the full 0.25
  // s after its own tap, but not later than that; the 1e-6 absorbs rounding.
  for (const auto& [click, tap] : {std::pair{times[2], first}, {times[5], second}}) {
    EXPECT_GE(click - tap, 0.25 - kStep - 1e-6) << "delivered once the window has run out";
    EXPECT_LE(click - tap, 0.25 + 1e-6);
  }
}

TEST_F(MultiEventButtonTest, ANonInteractableButtonReportsNothing) {
  button->SetInteractable(false);
  Tap(kAt);
  Wait(0.1 - kStep);
  Tap(kAt);
  // Two taps with no wait between them would make a double click on a live button. Here not even
  // "down" or "up" is reported.
  Tap(kAt);
  Wait(1.0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(MultiEventButtonTest, AThirdTapAfterADoubleClickOpensANewWindow) {
  Tap(kAt);
  Tap(kAt);
  Tap(kAt);
  Wait(1.0);
  // The double click uses up the first two taps. The third starts afresh and, with no partner,
  // becomes a plain click instead of a second double.
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "down", "up", "double", "down", "up",
                                               "click"}));
}

// A 3 s cool-down button with a mask image whose label is on a child of the mask.
class CoolButtonTest : public testing::TestWithParam<double>, public test::UiTestScene {
 protected:
  CoolButtonTest() {
    engine::Node* canvas = AddCanvas("Canvas", 0);
    engine::Button* btn = AddButton(canvas, "Skill", kAt, {120, 120}, &clicks);
    engine::Image* mask = AddImage(&btn->GetNode(), "Mask", {60, 60}, {120, 120});
    // The mask is as large as the button and lies on top of it, so it must not catch the pointer
    // or the taps would never reach the button.
    mask->SetRaycastTarget(false);
    // Nothing hands this label to the CoolButton, yet the tests expect its text there, so the
    // component has to find it beneath the mask.
    label = mask->GetNode().CreateChild("Time")->AddComponent<engine::Label>();
    cool = btn->GetNode().AddComponent<CoolButton>();
    // The settings are in place before the constructor's last line runs the first frame.
    cool->cool_down_time = 3;
    cool->mask_image = mask;
    button = btn;
    app.Step(GetParam());
  }

  // Frames of the parameter's length.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      app.Step(GetParam());
  }
  // Press and release go in before a single frame, so the click and the first cool-down step fall
  // in that same frame. Each call therefore counts as one step in the sums below.
  void TapNow() {
    Pointer(engine::PointerEvent::Type::Down, kAt);
    Pointer(engine::PointerEvent::Type::Up, kAt);
    Frames(1);
  }

  int clicks = 0;
  engine::Button* button = nullptr;
  engine::Label* label = nullptr;
  CoolButton* cool = nullptr;
};

TEST_P(CoolButtonTest, CoolsDownOneFixedStepPerFrameWhateverTheFrameRate) {
  TapNow();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Interactable());
  // One step has passed, leaving 2.98 s, which shows as 3.0 with one decimal.
  EXPECT_EQ(label->Text(), "3.0s");
  EXPECT_EQ(app.IdleWait(), 0) << "every frame of the cool-down runs";
  Frames(49);  // 50 steps of 0.02 s
  EXPECT_EQ(label->Text(), "2.0s");
  // Fifty steps of 0.02 s use up 1 s of 3, so two thirds of the mask remain.
  EXPECT_NEAR(cool->mask_image->FillAmount(), 2.0f / 3.0f, 1e-3f);
  // A tap during the cool-down is refused but still costs a frame, the 51st; the 98 below bring
  // the total to 149.
  TapNow();
  EXPECT_EQ(clicks, 1) << "no click while cooling";
  Frames(98);  // 149 steps
  EXPECT_TRUE(cool->is_cool_down);
  // Step 150 reaches 3 s, and the second frame leaves room for rounding in the summed steps.
  Frames(2);
  EXPECT_FALSE(cool->is_cool_down);
  EXPECT_TRUE(button->Interactable());
  EXPECT_EQ(label->Text(), "");
  // The timer is wound back to its full length, ready for the next click.
  EXPECT_FLOAT_EQ(cool->cool_timer, 3.0f);
  TapNow();
  EXPECT_EQ(clicks, 2);
}

// The same frame counts must hold at both frame lengths, which shows that the cool-down goes by
// frames and not by elapsed time.
INSTANTIATE_TEST_SUITE_P(FrameSteps, CoolButtonTest, testing::Values(1.0 / 60.0, 1.0 / 20.0));

TEST(UGUIEventListenerTest, GetTwiceReturnsTheSameListenerAndAddsNothing) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Item");
  UGUIEventListener& first = UGUIEventListener::Get(*node);
  UGUIEventListener& second = UGUIEventListener::Get(*node);
  EXPECT_EQ(&first, &second);
  // The first Get added the listener to a bare node, so a count of one proves the second only
  // found it.
  EXPECT_EQ(node->ComponentCount(), 1u);
}

TEST(UGUIEventListenerTest, TapsReachTheCallbacksWithTheListenersNode) {
  test::UiTestScene scene;
  engine::Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Node* item = &scene.AddImage(canvas, "Item", kAt, {100, 100})->GetNode();
  std::vector<std::string> journal;
  UGUIEventListener& listener = UGUIEventListener::Get(*item);
  // Each of these is a single callback set by assignment, unlike the events of MultiEventButton,
  // to which handlers are added.
  listener.onDown = [&](engine::Node& n) { journal.push_back("down " + n.Name()); };
  listener.onUp = [&](engine::Node& n) { journal.push_back("up " + n.Name()); };
  listener.onClick = [&](engine::Node& n) { journal.push_back("click " + n.Name()); };
  scene.Step();
  scene.Tap(kAt);
  EXPECT_EQ(journal, (std::vector<std::string>{"down Item", "up Item", "click Item"}));
}

TEST(EventTransmitterTest, ARealMoveCancelsTheClickUntilTheDragEnds) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Cell");
  auto* transmitter = node->AddComponent<EventTransmitter>();
  std::vector<std::string> journal;
  transmitter->onBeginDrag.Add([&](engine::PointerEventData&) { journal.push_back("begin"); });
  // Notes whether the event could still become a click at the moment the handler runs, so the
  // journal shows when that is withdrawn.
  transmitter->onDrag.Add([&](engine::PointerEventData& e) {
    journal.push_back(e.eligibleForClick ? "drag" : "drag, no click");
  });
  transmitter->onEndDrag.Add([&](engine::PointerEventData&) { journal.push_back("end"); });
  engine::PointerEventData event;
  event.eligibleForClick = true;
  transmitter->OnBeginDrag(event);
  // A move this small does not count as a real drag, and sending it twice does not add up to one.
  event.delta = {0.1f, 0.0f};
  transmitter->OnDrag(event);
  transmitter->OnDrag(event);
  event.delta = {0.3f, 0.2f};
  transmitter->OnDrag(event);
  // The pointer is still again, but the click stays cancelled: the earlier real move is remembered
  // until the drag ends.
  event.delta = {0.0f, 0.0f};
  transmitter->OnDrag(event);
  transmitter->OnEndDrag(event);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "drag", "drag", "drag, no click",
                                               "drag, no click", "end"}));
  // Ending the drag gives the event its click eligibility back.
  EXPECT_TRUE(event.eligibleForClick);
  // Drops the handlers, so the next drag leaves the journal at its six entries.
  transmitter->ClearEvent();
  transmitter->OnDrag(event);
  EXPECT_EQ(journal.size(), 6u);
}

}  // namespace
