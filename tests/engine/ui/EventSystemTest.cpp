/*
 * Drives the interface runtime through whole frames and checks which node gets each pointer or key
 * event. A test lays out canvases and widgets with the scene helpers, steps a frame, then queues
 * input and reads click counters, logged events, the hit node or the focused node. Input reaches
 * the widgets only when a frame runs: Tap and Key step one themselves, while events queued with
 * Pointer wait for an explicit Step. Layout points are y-down from the top-left of a 720 x 1280
 * canvas, whereas world rectangles and anchored positions are y-up.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/PointerListener.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Key;
using engine::Node;
using engine::PointerEvent;
using engine::PointerEventData;
using engine::PointerListener;

class EventSystemTest : public ::testing::Test {
 protected:
  // Logs "<event> <node>" for every pointer event the node's listener gets.
  void Record(Node* node) {
    PointerListener& l = PointerListener::Get(*node);
    const std::string name = node->Name();
    // The name is copied into each handler and `what` points at a string literal, so the entries
    // don't depend on the node or on this call's locals. All recorded nodes share one `events`
    // list, which is what lets a test check the order of events across nodes.
    const auto log = [this, name](const char* what) {
      return [this, name, what](PointerEventData&) {
        events.push_back(std::string(what) + " " + name);
      };
    };
    l.onDown.Add(log("down"));
    l.onUp.Add(log("up"));
    l.onClick.Add(log("click"));
    l.onEnter.Add(log("enter"));
    l.onExit.Add(log("exit"));
    l.onBeginDrag.Add(log("begin-drag"));
    l.onDrag.Add(log("drag"));
    l.onEndDrag.Add(log("end-drag"));
  }

  test::UiTestScene scene;
  std::vector<std::string> events;
};

// Three canvases overlap at (360, 640). Sheet spans x 160 to 560 and y 440 to 840, so it covers
// the whole button (x 260 to 460, y 590 to 690). Glass fills the screen at the highest sort order,
// but its canvas has no HitTester, so it takes nothing.
TEST_F(EventSystemTest, TapsReachTheFrontMostCanvasAndPassThroughAFaderWithoutHitTesting) {
  // Added first but sorted above: the cover canvas is in front of the one with the button.
  Node* cover = scene.AddCanvas("Cover", 10);
  Node* back = scene.AddCanvas("Back", 0);
  Node* noTester = scene.AddCanvas("NoTester", 20, false);
  int clicks = 0;
  test::UiTestScene::AddButton(back, "Button", {360, 640}, {200, 100}, &clicks);
  test::UiTestScene::AddImage(cover, "Sheet", {360, 640}, {400, 400});
  test::UiTestScene::AddImage(noTester, "Glass", {360, 640}, {720, 1280});
  scene.Step();

  // Expecting Sheet rather than Glass shows that sort order counts only among canvases with a hit
  // tester.
  EXPECT_EQ(scene.ui.Events().HitNode({360, 640})->Name(), "Sheet");
  scene.Tap({360, 640});
  EXPECT_EQ(clicks, 0) << "the sheet in front takes the tap";

  auto* fader = cover->AddComponent<engine::GroupFader>();
  fader->SetBlocksRaycasts(false);
  scene.Tap({360, 640});
  EXPECT_EQ(clicks, 1) << "a fader without hit testing lets the tap through";

  // Blocking is switched back on first, so the changed sort order alone accounts for the second
  // click: -5 puts Cover behind Back at 0.
  fader->SetBlocksRaycasts(true);
  cover->GetComponent<engine::Canvas>()->SetSortOrder(-5);
  scene.Tap({360, 640});
  EXPECT_EQ(clicks, 2) << "sorted behind, the sheet no longer covers the button";
}

TEST_F(EventSystemTest, AClickNeedsTheDownAndTheUpOnTheSameTarget) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  Node* a = &test::UiTestScene::AddImage(canvas, "A", {200, 640}, {100, 100})->GetNode();
  Node* b = &test::UiTestScene::AddImage(canvas, "B", {500, 640}, {100, 100})->GetNode();
  Record(a);
  Record(b);
  scene.Step();

  // All three events are delivered in the one Step below and are handled one by one: the hover
  // moves from A to B before the drag begins. A pressed node keeps the pointer until release, so A
  // and not B gets the up, and no click follows because the release is over B.
  scene.Pointer(PointerEvent::Type::Down, {200, 640});
  scene.Pointer(PointerEvent::Type::Move, {500, 640});
  scene.Pointer(PointerEvent::Type::Up, {500, 640});
  scene.Step();
  // The listener is also a drag handler: the move past the threshold drags A.
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "down A", "exit A", "enter B",
                                              "begin-drag A", "drag A", "up A", "end-drag A"}));

  events.clear();
  // There is no "enter B" here, since the pointer has been over B since the move above.
  scene.Tap({500, 640});
  EXPECT_EQ(events, (std::vector<std::string>{"down B", "up B", "click B"}));

  events.clear();
  scene.Tap({50, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"exit B"})) << "a tap on nothing clicks nothing";
}

TEST_F(EventSystemTest, ClicksGoUpToTheFirstHandlerAndStopAtDisabledButtons) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  Node* panel = &test::UiTestScene::AddImage(canvas, "Panel", {360, 640}, {600, 600})->GetNode();
  Record(panel);
  int clicks = 0;
  // Positions are relative to the parent's top-left corner: (60, 340) for the panel plus (300,
  // 300) gives (360, 640). The icon at (50, 50) is in turn the middle of the 100 x 100 button, so
  // the tap hits the icon first and its click has to climb one level.
  engine::Button* button =
      test::UiTestScene::AddButton(panel, "Button", {300, 300}, {100, 100}, &clicks);
  // A child image of the button: taps on it reach the button.
  test::UiTestScene::AddImage(&button->GetNode(), "Icon", {50, 50}, {40, 40});
  scene.Step();

  // The panel's top-left corner is at (60, 340): the button sits at the canvas centre.
  const glm::vec2 onButton(360, 640);
  scene.Tap(onButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "click Panel") == events.end());

  button->SetInteractable(false);
  scene.Tap(onButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "click Panel") == events.end())
      << "the disabled button still takes the click from its parent";

  events.clear();
  // x = 110 is inside the panel (60 to 660) but left of the button (310 to 410). No "enter Panel"
  // is logged, because the panel already counted as entered while the pointer was over its child.
  scene.Tap({360 - 250, 640});
  EXPECT_EQ(events, (std::vector<std::string>{"down Panel", "up Panel", "click Panel"}));
}

// A button inside a scroll view gets a plain tap as a click, but loses the press once the pointer
// moves far enough to scroll.
TEST_F(EventSystemTest, ADragOfTheScrollViewCancelsTheClickOfTheButtonInIt) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  Node* view = &test::UiTestScene::AddImage(canvas, "View", {360, 640}, {400, 400})->GetNode();
  view->AddComponent<engine::Mask>();
  Node* content = view->CreateChild("Content");
  // The fields are anchor min, anchor max, pivot, size and position. This content is as wide as
  // the view, 1000 high and hangs from the view's top edge, so a 400 high view leaves 600 to
  // scroll.
  content->SetRect({{0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0}});
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollView::Movement::Clamped;
  // Without inertia the content stays where the drag left it, so the position can be checked
  // exactly after the release.
  scroll->inertia = false;
  int clicks = 0;
  Node* button =
      &test::UiTestScene::AddButton(content, "Button", {200, 100}, {200, 100}, &clicks)->GetNode();
  scene.Step();
  const glm::vec2 centre = button->WorldRect().Center();
  // WorldRect is y-up and taps are y-down, hence the flip. The view's top edge is at 440 and the
  // button's centre 100 below it, so the tap point is (360, 540).
  const glm::vec2 tap(centre.x, 1280 - centre.y);

  scene.Tap(tap);
  EXPECT_EQ(clicks, 1);

  scene.Pointer(PointerEvent::Type::Down, tap);
  scene.Pointer(PointerEvent::Type::Move, tap + glm::vec2(0, -4));
  scene.Pointer(PointerEvent::Type::Move, tap + glm::vec2(0, -60));
  scene.Pointer(PointerEvent::Type::Up, tap + glm::vec2(0, -60));
  scene.Step();
  EXPECT_EQ(clicks, 1) << "the drag took the press";
  // The pointer went up by 60 in y-down points, which is +60 in the y-up anchored position. The
  // small first move is not lost: the total is 60, not 56, and it is well within the clamped range
  // of 600.
  EXPECT_NEAR(content->AnchoredPosition().y, 60, 0.01) << "dragged up by 60";

  // Below the mask the button is clipped away: a tap there hits nothing of it.
  EXPECT_EQ(scene.ui.Events().HitNode({360, 640 - 250}), nullptr);
}

// Cover spans x 280 to 440 and hides Middle (310 to 410) completely, while Left and Right stay
// clear of it. Reachability is therefore decided across canvases, not just within the Hud.
TEST_F(EventSystemTest, KeyboardFocusVisitsOnlyReachableWidgets) {
  Node* hud = scene.AddCanvas("Hud", 0);
  int left = 0, middle = 0, right = 0;
  test::UiTestScene::AddButton(hud, "Left", {120, 640}, {100, 100}, &left);
  test::UiTestScene::AddButton(hud, "Middle", {360, 640}, {100, 100}, &middle);
  test::UiTestScene::AddButton(hud, "Right", {600, 640}, {100, 100}, &right);
  Node* popup = scene.AddCanvas("Popup", 10);
  test::UiTestScene::AddImage(popup, "Cover", {360, 640}, {160, 160});
  scene.Step();

  scene.Key(Key::Right);
  ASSERT_NE(scene.ui.Events().FocusedNode(), nullptr);
  EXPECT_EQ(scene.ui.Events().FocusedNode()->Name(), "Left") << "the first key focuses top-left";
  scene.Key(Key::Right);
  EXPECT_EQ(scene.ui.Events().FocusedNode()->Name(), "Right") << "the covered button is skipped";
  // Enter and Space each press the focused button once, which makes two clicks on Right.
  scene.Key(Key::Enter);
  scene.Key(Key::Space);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(middle, 0);

  // Covering the focused button drops the focus.
  test::UiTestScene::AddImage(popup, "Cover2", {600, 640}, {160, 160});
  // The focus is checked again when a frame runs, without any further key, so this Step is needed
  // before reading it.
  scene.Step();
  EXPECT_EQ(scene.ui.Events().FocusedNode(), nullptr);
}

// Counts the Escapes and the Enters that reach its window.
class CancelCounter : public engine::Component,
                      public engine::CancelHandler,
                      public engine::SubmitHandler {
 public:
  // Neither handler returns a value, so a window can't hand the key on to another one. The
  // counters show which window the event system chose.
  void OnCancel() override { ++cancels; }
  void OnSubmit() override { ++submits; }
  int cancels = 0;
  int submits = 0;
};

TEST_F(EventSystemTest, TabCyclesInReadingOrderAndSideArrowsWorkAFocusedSlider) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  // The buttons are added out of reading order, so creation order can't pass for it. Only the
  // first element spells out std::tuple: it fixes the type the other braces convert to.
  for (const auto& [name, x, y] :
       {std::tuple{"B", 360, 300}, {"A", 120, 300}, {"C", 600, 300}, {"D", 120, 1000}}) {
    test::UiTestScene::AddButton(canvas, name, {x, y}, {100, 100});
  }
  Node* node = &test::UiTestScene::AddImage(canvas, "S", {360, 700}, {400, 40})->GetNode();
  auto* slider = node->AddComponent<engine::Slider>();
  slider->SetValue(0.5f);
  auto* off = test::UiTestScene::AddImage(canvas, "Off", {600, 700}, {100, 40})
                  ->GetNode()
                  .AddComponent<engine::Slider>();
  // Off lies right of S in the same row, so Tab would stop there between S and D if a disabled
  // widget could take the focus.
  off->SetInteractable(false);
  scene.Step();

  struct Step {
    Key key;
    const char* focus;
    float value;
  };
  // Reading order is A, B, C, S, D, by row and then from left to right, and it wraps at both ends.
  // On the slider, Left and Right change the value by 0.1 and keep the focus, Enter changes
  // nothing, and Up and Down still move away. From D, Right is ordinary navigation again: it goes
  // to S and leaves the value at 0.6.
  const Step steps[] = {
      {Key::Tab, "A", 0.5f},     {Key::Tab, "B", 0.5f},     {Key::Tab, "C", 0.5f},
      {Key::Tab, "S", 0.5f},     {Key::Tab, "D", 0.5f},     {Key::Tab, "A", 0.5f},
      {Key::BackTab, "D", 0.5f}, {Key::BackTab, "S", 0.5f}, {Key::Left, "S", 0.4f},
      {Key::Right, "S", 0.5f},   {Key::Right, "S", 0.6f},   {Key::Enter, "S", 0.6f},
      {Key::Up, "B", 0.6f},      {Key::Down, "S", 0.6f},    {Key::Down, "D", 0.6f},
      {Key::Right, "S", 0.6f},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    scene.Key(steps[i].key);
    // The assertion ends the test before the next line would read through a null focus.
    ASSERT_NE(scene.ui.Events().FocusedNode(), nullptr);
    EXPECT_EQ(scene.ui.Events().FocusedNode()->Name(), steps[i].focus);
    EXPECT_NEAR(slider->Value(), steps[i].value, 1e-5);
  }
}

// A 3 x 3 grid of buttons the keyboard treats as one widget, entered where `entry` says.
class GridGroup : public engine::Component, public engine::FocusGroup {
 public:
  // This is where Tab and BackTab enter the group, but only as a preference: a node that can't
  // take the focus is passed over.
  Node* EntryTarget() override { return entry.Get(); }
  engine::Handle<Node> entry;
};

TEST_F(EventSystemTest, AFocusGroupIsOneTabStopAndKeepsTheArrowsInside) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  test::UiTestScene::AddButton(canvas, "Top", {360, 100}, {100, 100});
  Node* grid = canvas->CreateChild("Grid");
  // The grid fills the canvas, so the button centres below can be given as canvas points.
  grid->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* group = grid->AddComponent<GridGroup>();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The first digit is the column and the second the row: G20 is the right-hand button of the
      // top row, at (480, 400).
      const std::string name = {'G', static_cast<char>('0' + column), static_cast<char>('0' + row)};
      test::UiTestScene::AddButton(grid, name, {240.0f + 120 * column, 400.0f + 120 * row},
                                   {100, 100});
    }
  }
  // The lookup is by name, so it has to come after the loop that creates the buttons.
  group->entry = grid->Find("G11");
  test::UiTestScene::AddButton(canvas, "Bottom", {360, 1100}, {100, 100});
  scene.Step();

  // Both directions enter at G11, so BackTab from Bottom doesn't land on the last cell, G22.
  // Arrows stop at the edges even though Top and Bottom lie beyond them, and Tab leaves from
  // whichever cell has the focus.
  const std::pair<Key, const char*> steps[] = {
      {Key::Space, "Top"},  // nothing focused: the first press only shows the focus
      {Key::Tab, "G11"},
      {Key::Tab, "Bottom"},
      {Key::Tab, "Top"},
      {Key::BackTab, "Bottom"},
      {Key::BackTab, "G11"},
      {Key::Up, "G10"},
      {Key::Up, "G10"},  // the grid's edge: the button
                         // above it is Tab's
      {Key::Right, "G20"},
      {Key::Right, "G20"},
      {Key::Down, "G21"},
      {Key::Down, "G22"},
      {Key::Down, "G22"},
      {Key::Tab, "Bottom"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    scene.Key(steps[i].first);
    ASSERT_NE(scene.ui.Events().FocusedNode(), nullptr);
    EXPECT_EQ(scene.ui.Events().FocusedNode()->Name(), steps[i].second);
  }
  // An entry that cannot take the focus gives way to the grid's first target.
  grid->Find("G11")->GetComponent<engine::Button>()->SetInteractable(false);
  // The last step left the focus on Bottom, so this enters the grid backwards. The fallback is
  // still the top-left cell.
  scene.Key(Key::BackTab);
  EXPECT_EQ(scene.ui.Events().FocusedNode()->Name(), "G00");
}

TEST_F(EventSystemTest, EscapeGoesToTheFrontMostWindowThatTakesTaps) {
  Node* hud = scene.AddCanvas("Hud", 0);
  Node* popup = scene.AddCanvas("Popup", 10);
  Node* overlay = scene.AddCanvas("Overlay", 20);
  test::UiTestScene::AddImage(hud, "Bar", {360, 60}, {720, 120});
  test::UiTestScene::AddImage(popup, "Dialog", {360, 640}, {400, 400});
  // Overlay has a hit tester and a handler, but its one image is no raycast target, so nothing in
  // it can take a tap.
  test::UiTestScene::AddImage(overlay, "Sparkle", {360, 640}, {100, 100})->SetRaycastTarget(false);
  auto* hudCancels = hud->AddComponent<CancelCounter>();
  auto* popupCancels = popup->AddComponent<CancelCounter>();
  auto* overlayCancels = overlay->AddComponent<CancelCounter>();
  scene.Step();

  scene.Key(Key::Escape);
  EXPECT_EQ(popupCancels->cancels, 1) << "an overlay that takes no taps is passed over";
  EXPECT_EQ(hudCancels->cancels, 0);
  EXPECT_EQ(overlayCancels->cancels, 0);

  // The fader makes the popup transparent to taps, and that alone takes it out of the search for
  // Escape, though its handler is still there.
  popup->AddComponent<engine::GroupFader>()->SetBlocksRaycasts(false);
  scene.Key(Key::Escape);
  EXPECT_EQ(hudCancels->cancels, 1);

  // A front window without a cancel handler keeps Escape from the windows behind it.
  test::UiTestScene::AddImage(scene.AddCanvas("Blocker", 30), "Catcher", {360, 640}, {720, 1280});
  scene.Key(Key::Escape);
  EXPECT_EQ(hudCancels->cancels, 1);
  EXPECT_EQ(popupCancels->cancels, 1);
}

TEST_F(EventSystemTest, EnterGoesToTheFrontWindowOnlyWhileNothingHasTheFocus) {
  Node* hud = scene.AddCanvas("Hud", 0);
  Node* popup = scene.AddCanvas("Popup", 10);
  int clicks = 0;
  test::UiTestScene::AddImage(hud, "Bar", {360, 60}, {720, 120});
  test::UiTestScene::AddButton(popup, "No", {360, 640}, {200, 100}, &clicks);
  auto* hudKeys = hud->AddComponent<CancelCounter>();
  auto* popupKeys = popup->AddComponent<CancelCounter>();
  scene.Step();

  scene.Key(Key::Enter);
  // With no focus, Space neither submits nor clicks. The final count of one click also shows that
  // Enter did not focus the button, since Space would then have pressed it.
  scene.Key(Key::Space);
  EXPECT_EQ(popupKeys->submits, 1) << "Space is no answer";
  EXPECT_EQ(hudKeys->submits, 0);

  scene.Key(Key::Down);
  ASSERT_NE(scene.ui.Events().FocusedNode(), nullptr);
  scene.Key(Key::Enter);
  EXPECT_EQ(clicks, 1) << "the focused button takes the Enter";
  EXPECT_EQ(popupKeys->submits, 1);
}

TEST_F(EventSystemTest, HandlersMayDestroyAndAddWidgetsWhileAnEventIsRouted) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Button* button = test::UiTestScene::AddButton(canvas, "Button", {360, 640}, {100, 100});
  int added = 0;
  // The handler runs from the button's own onClick, so the event system and the handler list must
  // both cope with the node being destroyed under them. The new button sits at the same point, yet
  // must not receive the tap in progress.
  button->onClick.Add([&] {
    engine::World::Destroy(&button->GetNode());
    test::UiTestScene::AddButton(canvas, "Next", {360, 640}, {100, 100}, &added);
  });
  scene.Step();
  scene.Tap({360, 640});
  // The old button is looked up by name, because `button` must not be used once its node has been
  // destroyed.
  EXPECT_EQ(canvas->Find("Button"), nullptr);
  scene.Tap({360, 640});
  EXPECT_EQ(added, 1) << "the button added by the handler takes the next tap";
}

TEST_F(EventSystemTest, APointerPressDropsTheFocusAndAnAutomationTapTakesTheSamePath) {
  Node* canvas = scene.AddCanvas("Canvas", 0);
  int clicks = 0;
  test::UiTestScene::AddButton(canvas, "Button", {360, 640}, {100, 100}, &clicks);
  scene.Step();
  scene.Key(Key::Down);
  ASSERT_NE(scene.ui.Events().FocusedNode(), nullptr);
  // The tap lands on the focused button itself, so the focus is dropped by the press and not by
  // missing the widget.
  scene.Tap({360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene.ui.Events().FocusedNode(), nullptr);
}

}  // namespace
