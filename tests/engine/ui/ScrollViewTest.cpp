#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestScene.h"

namespace {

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
    content->SetRect({{0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0}});
    scroll = view->AddComponent<ScrollView>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.Add([this](glm::vec2 p) { last = p; });
    scene.Step();
  }

  // A drag from the view's centre by `dy` (down the screen) over `frames` frames.
  void Drag(float dy, int frames) {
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
  glm::vec2 last{-1.0f};
};

TEST_F(ScrollViewTest, AnElasticViewOvershootsLessThanTheDragAndSpringsBack) {
  scroll->inertia = false;
  scene.Pointer(PointerEvent::Type::Down, {360, 640});
  scene.Pointer(PointerEvent::Type::Move, {360, 740});
  scene.Step();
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
  Drag(300, 3);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01) << "clamped at the top";
}

}  // namespace
