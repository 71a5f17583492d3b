/*
 * Drives a scroll view with drags, wheel turns and keys, and follows it through the content's
 * anchored y. That value is 0 with the top of the list in view and 600, the 1000 of content less
 * the 400 of view, at the end; the normalized position runs the other way, from 1 at the top to 0
 * at the bottom. Input is queued and acts when a frame runs, so a check comes after a Step. Frames
 * have a fixed length of a sixtieth of a second, which makes 60 of them one second.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Key;
using engine::Node;
using engine::PointerEvent;
using engine::ScrollView;

// A 400-high view over a 1000-high list, the list's top at the view's top.
class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    Node* canvas = scene.AddCanvas("Canvas", 0);
    Node* view = &test::UiTestScene::AddImage(canvas, "View", {360, 640}, {400, 400})->GetNode();
    content = view->CreateChild("Content");
    // Anchored along the view's top edge with the pivot at the content's own top, so the anchored
    // y is the distance scrolled. The width of 0 is relative to the anchors and means as wide as
    // the view.
    content->SetRect({{0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0}});
    scroll = view->AddComponent<ScrollView>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.Add([this](glm::vec2 p) { last = p; });
    scene.Step();
  }

  // A drag from the view's centre by `dy` (down the screen) over `frames` frames.
  void Drag(float dy, int frames) {
    // One move per frame gives the view a speed to measure: -200 over 4 frames is 50 units a
    // frame. The last move already reaches the end point, so the release adds no distance.
    const glm::vec2 start(360, 640);
    scene.Pointer(PointerEvent::Type::Down, start);
    for (int i = 1; i <= frames; ++i) {
      scene.Pointer(PointerEvent::Type::Move, start + glm::vec2(0, dy * i / frames));
      scene.Step();
    }
    scene.Pointer(PointerEvent::Type::Up, start + glm::vec2(0, dy));
    scene.Step();
  }

  test::UiTestScene scene;
  Node* content = nullptr;
  ScrollView* scroll = nullptr;
  // Starts outside the 0 to 1 range, so a test that expects a report cannot pass on the initial
  // value.
  glm::vec2 last{-1.0f};
};

TEST_F(ScrollViewTest, AnElasticViewOvershootsLessThanTheDragAndSpringsBack) {
  // With inertia off, the way back after the release is the spring's work alone.
  scroll->inertia = false;
  scene.Pointer(PointerEvent::Type::Down, {360, 640});
  scene.Pointer(PointerEvent::Type::Move, {360, 740});
  scene.Step();
  // Content pulled below the view's top has a negative y, hence the sign change.
  const float pulled = -content->AnchoredPosition().y;
  EXPECT_GT(pulled, 10);
  EXPECT_LT(pulled, 100) << "pulling past the top gives less than the finger moved";
  scene.Pointer(PointerEvent::Type::Up, {360, 740});
  scene.Step(60);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01) << "back at the top within a second";
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStopsInsideTheContent) {
  Drag(-200, 4);
  const float released = content->AnchoredPosition().y;
  EXPECT_GT(scroll->Velocity().y, 0);
  scene.Step(10);
  EXPECT_GT(content->AnchoredPosition().y, released) << "it glides on";
  EXPECT_EQ(scene.app.IdleWait(), 0) << "a gliding list keeps an idle window awake";
  scene.Step(600);
  // An exact zero is expected: a speed that merely kept shrinking would count as gliding and hold
  // the window awake.
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
  EXPECT_EQ(scene.app.IdleWait(), engine::App::kNever) << "and lets it sleep once it stops";
  EXPECT_LE(content->AnchoredPosition().y, 600 + 0.01) << "no further than the list's end";
  EXPECT_GE(scroll->NormalizedPosition().y, -1e-4);
  EXPECT_NEAR(last.y, scroll->NormalizedPosition().y, 1e-4) << "changes were reported";
}

TEST_F(ScrollViewTest, TheNormalizedPositionMovesTheContent) {
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.01) << "the bottom of the list in view";
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->AnchoredPosition().y, 300, 0.01);
  scroll->movementType = ScrollView::Movement::Clamped;
  // The drag covers exactly the 300 back to the top and ends at speed, so any glide past the edge
  // would show.
  Drag(300, 3);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01) << "clamped at the top";
}

TEST_F(ScrollViewTest, TheWheelScrollsByItsNotchesOverTheViewAndNeverPastTheEnds) {
  scroll->movementType = ScrollView::Movement::Elastic;
  // The row covers the top 100 units of the list, 440 to 540 on the canvas, so the first turn at y
  // = 460 lands on a button and must still reach the view.
  test::UiTestScene::AddButton(content, "Row", {200, 50}, {400, 100});
  scene.Step();
  struct Turn {
    glm::vec2 at;
    glm::vec2 notches;
    float contentY;
  };
  // A notch moves the content 60 units, and each turn starts where the one before ended, so the
  // order matters: 30, then 30 + 120 = 150, then 150 - 60 = 90. The view's left edge is at x =
  // 160, which puts the last point outside it.
  const Turn turns[] = {
      {{360, 460}, {0, -0.5f}, 30},  // a touchpad's fraction towards the user, over a button
      {{360, 640}, {0, -2}, 150},
      {{360, 640}, {0, 1}, 90},     // away from the user: back up the list
      {{360, 640}, {3, 0}, 90},     // a horizontal swipe on a vertical list
      {{360, 640}, {0, 5}, 0},      // stops at the top, no spring
      {{360, 640}, {0, -20}, 600},  // and at the end
      {{100, 640}, {0, 4}, 600},    // beside the view
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(testing::Message() << "at " << turn.at.x << "," << turn.at.y << " by "
                                    << turn.notches.x << "," << turn.notches.y);
    engine::PointerEvent wheel{PointerEvent::Type::Scroll, turn.at};
    wheel.scroll = turn.notches;
    engine::Input::Push(wheel);
    scene.Step();
    EXPECT_NEAR(content->AnchoredPosition().y, turn.contentY, 0.01);
  }
  EXPECT_NEAR(last.y, 0, 1e-4) << "changes were reported";
}

TEST_F(ScrollViewTest, TheArrowsMoveThroughTheRowsAndScrollEachIntoView) {
  scroll->movementType = ScrollView::Movement::Clamped;
  // Sized up front because the buttons keep pointers to the elements; growing the vector later
  // would leave them dangling.
  std::vector<int> clicks(10, 0);
  for (int i = 0; i < 10; ++i) {
    test::UiTestScene::AddButton(content, "Row" + std::to_string(i), {200, 50 + 100.0f * i},
                                 {400, 90}, &clicks[static_cast<size_t>(i)]);
  }
  test::UiTestScene::AddButton(scene.World().Root(0), "Below", {360, 1000}, {200, 100});
  scene.Step();
  const auto focused = [&] {
    const Node* node = scene.ui.Events().FocusedNode();
    return node != nullptr ? node->Name() : std::string("none");
  };
  struct Step {
    Key key;
    const char* focus;
    float contentY;
  };
  // Row i spans 5 + 100i to 95 + 100i in the list, and the view moves only as far as needed. Row4
  // ends at 495, so y becomes 495 - 400 = 95; going up, Row2 starts at 205 and is already visible
  // at 195, while Row1 starts at 105 and pulls the view there.
  const Step steps[] = {
      {Key::Tab, "Row0", 0},    {Key::Down, "Row1", 0},  {Key::Down, "Row2", 0},
      {Key::Down, "Row3", 0},   {Key::Down, "Row4", 95},  // the hidden row comes into view
      {Key::Down, "Row5", 195}, {Key::Up, "Row4", 195},  {Key::Up, "Row3", 195},
      {Key::Up, "Row2", 195},   {Key::Up, "Row1", 105},  {Key::Enter, "Row1", 105},
      {Key::Down, "Row2", 105},
  };
  for (const Step& step : steps) {
    scene.Key(step.key);
    SCOPED_TRACE(step.focus);
    EXPECT_EQ(focused(), step.focus);
    EXPECT_NEAR(content->AnchoredPosition().y, step.contentY, 0.01);
  }
  EXPECT_EQ(clicks[1], 1);
  // Seven steps lead from Row2 to Row9, which ends at 995, so the view stops at 595, 5 short of
  // the list's end.
  for (int i = 0; i < 7; ++i)
    scene.Key(Key::Down);
  EXPECT_EQ(focused(), "Row9");
  EXPECT_NEAR(content->AnchoredPosition().y, 595, 0.01) << "the last row in view";
  scene.Key(Key::Down);
  EXPECT_EQ(focused(), "Below") << "past the last row the focus leaves the list";
}

}  // namespace
