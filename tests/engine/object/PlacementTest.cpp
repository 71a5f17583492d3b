/*
 * Checks how a node's rectangle, position and rotation come out of its own values and its
 * parent's. Trees are built in the world of an App, where a root rectangle is laid out on a 720 x
 * 1280 canvas with y pointing up. SetRect takes the lower and upper anchors, the pivot, the size
 * added to the span between the anchors, and the pivot's offset from them. Several tests change a
 * node or an ancestor and then read a descendant again, so a stale value shows as a wrong number.
 */
#include <gtest/gtest.h>

#include "engine/loop/App.h"
#include "engine/object/Euler.h"
#include "engine/object/World.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectLayout;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST(PlacementTest, AnchorsPivotAndScaleGiveTheWorldRect) {
  engine::App app;
  Node* screen = app.GetWorld().CreateRoot("Screen");
  screen->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  ExpectRect(screen->WorldRect(), 0, 0, 720, 1280);

  // 200 x 100 at the top-left corner, pivot at its own top-left.
  Node* corner = screen->CreateChild("Corner");
  corner->SetRect({{0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}});
  // The rect's y is its lower edge: the top lies 20 below 1280, and 100 of height leaves 1160.
  ExpectRect(corner->WorldRect(), 10, 1280 - 20 - 100, 200, 100);

  // A stretched child with 10 px margins follows its parent's size.
  Node* fill = corner->CreateChild("Fill");
  fill->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}});
  ExpectRect(fill->WorldRect(), 20, 1280 - 20 - 90, 180, 80);

  // Scale works around the pivot, so the top-left stays at (10, 1260) while the rect grows right
  // and down. The child's margin doubles to 20 as well, which puts its left edge at 30.
  corner->SetLocalScale({2, 2, 1});
  ExpectRect(corner->WorldRect(), 10, 1280 - 20 - 200, 400, 200);
  ExpectRect(fill->WorldRect(), 30, 1280 - 20 - 180, 360, 160);
}

// A size is kept between reads: a change of the node, an ancestor or the parent is seen at once.
TEST(PlacementTest, AStretchedSizeFollowsItsAncestorsAndItsParent) {
  engine::App app;
  Node* outer = app.GetWorld().CreateRoot("Outer");
  outer->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}});
  Node* middle = outer->CreateChild("Middle");
  middle->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}});
  Node* fill = middle->CreateChild("Fill");
  fill->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0}});
  // Both margins come off the outer size: 400 - 20 - 10 = 370 and 200 - 20 - 10 = 170. This read
  // comes before the changes, so the later ones must not repeat its result.
  EXPECT_EQ(fill->Size(), glm::vec2(370, 170));

  outer->SetSizeDelta({300, 100});
  EXPECT_EQ(fill->Size(), glm::vec2(270, 70));
  // Stretched in width alone now: 300 + 0 wide and 0 + 40 high, and the child takes 10 off both.
  middle->SetRect({{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 40}, {0, 0}});
  EXPECT_EQ(fill->Size(), glm::vec2(290, 30));

  Node* other = app.GetWorld().CreateRoot("Other");
  other->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}});
  fill->SetParent(other);
  EXPECT_EQ(fill->Size(), glm::vec2(90, 40));
  std::unique_ptr<Node> alone = fill->Detach();
  EXPECT_EQ(alone->Size(), glm::vec2(710, 1270)) << "a node without a parent fills the canvas";
}

TEST(PlacementTest, LocalPositionOfARectFollowsItsAnchoredPosition) {
  engine::App app;
  Node* parent = app.GetWorld().CreateRoot("P");
  parent->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  Node* child = parent->CreateChild("C");
  child->SetRect({{0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0}});
  // Anchored at the parent's lower-left corner: 200 left and below the parent's pivot.
  EXPECT_EQ(child->LocalPosition(), glm::vec3(-200, -200, 0));
  child->SetLocalPosition({0, 0, 5});
  EXPECT_EQ(child->AnchoredPosition(), glm::vec2(200, 200));
  // An offset of (200, 200) from the lower-left corner is the parent's pivot, which sits at the
  // canvas centre (360, 640).
  EXPECT_EQ(child->WorldPosition(), glm::vec3(360, 640, 5));

  const uint64_t before = child->PlacementVersion();
  parent->SetAnchoredPosition({10, 0});
  EXPECT_NE(child->PlacementVersion(), before);
  EXPECT_EQ(child->WorldPosition(), glm::vec3(370, 640, 5));
}

TEST(PlacementTest, ResetClearsScaleRotationAndPositionButARectKeepsItsZ) {
  engine::App app;
  Node* rect = app.GetWorld().CreateRoot("Rect");
  rect->SetRect({{0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {30, 40}});
  Node* plain = app.GetWorld().CreateRoot("Plain");
  for (Node* node : {rect, plain}) {
    node->SetLocalPosition({5, 6, 7});
    node->SetLocalScale({2, 3, 4});
    node->SetLocalEulerAngles({0, 0, 45});
    node->ResetLocalPlacement();
    EXPECT_EQ(node->LocalScale(), glm::vec3(1));
    EXPECT_EQ(node->LocalRotation(), glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0));
  // The anchored position has just x and y, so clearing it leaves the depth of 7 as it was set.
  EXPECT_FLOAT_EQ(rect->LocalPosition().z, 7);
  EXPECT_EQ(plain->LocalPosition(), glm::vec3(0));
}

TEST(PlacementTest, EulerAnglesReadBackPastAQuarterTurn) {
  std::unique_ptr<Node> node = Node::Create("Turned");
  for (const glm::vec3 degrees :
       {glm::vec3(0, 120, 0), glm::vec3(0, -120, 0), glm::vec3(0, 170, 0), glm::vec3(0, 60, 0),
        glm::vec3(135, 0, 0), glm::vec3(0, 0, -135), glm::vec3(10, 100, 0), glm::vec3(0, 0, 0)}) {
    SCOPED_TRACE(testing::PrintToString(degrees.y));
    node->SetLocalEulerAngles(degrees);
    const glm::vec3 read = node->LocalEulerAngles();
    EXPECT_NEAR(read.x, degrees.x, 1e-2);
    EXPECT_NEAR(read.y, degrees.y, 1e-2);
    EXPECT_NEAR(read.z, degrees.z, 1e-2);
  }
  // Either reading is the same rotation.
  node->SetLocalEulerAngles({170, 120, 30});
  const glm::quat again = engine::RotationFromEuler(node->LocalEulerAngles());
  // A quaternion and its negative are the same rotation, so a dot product of -1 counts as equal
  // too.
  EXPECT_NEAR(std::abs(glm::dot(again, node->LocalRotation())), 1, 1e-5);
}

}  // namespace
