#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BehaviourManager.h"
#include "core/Extra.h"
#include "core/ManagerFixture.h"
#include "engine/ui/Image.h"
#include "util/node/EngineUtils.h"
#include "util/node/FuncExtend.h"

namespace {

TEST(FuncExtendTest, FillAmountIsTheFractionOfTheNumber) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Bar");
  auto* image = node->AddComponent<engine::Image>();
  for (const auto& [num, fill] : {std::pair{3.25f, 0.25f}, {3.0f, 0.0f}, {-0.25f, 0.75f}}) {
    SCOPED_TRACE(num);
    FuncExtend::SetFillAmountEx(image, num);
    EXPECT_FLOAT_EQ(image->FillAmount(), fill);
  }
}

TEST(FuncExtendTest, TextHelpers) {
  EXPECT_EQ(FuncExtend::Red("12"), "<color=#FF0000>12</color>");
  EXPECT_EQ(FuncExtend::Green("x"), "<color=#04FF10FF>x</color>");
  EXPECT_EQ(FuncExtend::RemoveSuffix("icon.png"), "icon");
  EXPECT_EQ(FuncExtend::RemoveSuffix("icon.big.png"), "icon.big.png");
  EXPECT_EQ(FuncExtend::RemoveSuffix("icon"), "icon");
  EXPECT_EQ(FuncExtend::StringToColor("not a colour"), glm::vec4(1.0f));
  EXPECT_EQ(FuncExtend::StringToColor("#FF0000"), glm::vec4(1, 0, 0, 1));
}

TEST(FuncExtendTest, ResetOfARectangleZeroesItsAnchoredPositionAndKeepsItsDepth) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Item");
  node->SetRect({});
  node->SetAnchoredPosition({30, 40});
  node->SetLocalPosition({30, 40, 7});
  node->SetLocalScale({2, 2, 2});
  node->SetLocalEulerAngles({0, 0, 45});
  FuncExtend::Reset(*node);
  EXPECT_EQ(node->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(node->LocalPosition().z, 7);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(node->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(FuncExtendTest, RotateClampMapsIntoTheHalfTurnThenClamps) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Arm");
  for (const auto& [y, degree, min, max, expected] :
       {std::tuple{350.0f, 0.0f, -90.0f, 90.0f, -10.0f}, {20.0f, 50.0f, -20.0f, 20.0f, -20.0f}}) {
    SCOPED_TRACE(y);
    node->SetLocalEulerAngles({0, y, 0});
    FuncExtend::RotateClampX(*node, degree, min, max);
    EXPECT_NEAR(node->LocalEulerAngles().y, expected, 1e-3f);
  }
}

TEST(FuncExtendTest, GetChildByNameTakesThePathFirstThenSearchesDepthFirst) {
  std::unique_ptr<engine::Node> root = engine::Node::Create("Root");
  engine::Node* deep = root->CreateChild("A")->CreateChild("Target");
  engine::Node* shallow = root->CreateChild("B")->CreateChild("Target");
  EXPECT_EQ(FuncExtend::GetChildByName(root.get(), "B/Target"), shallow);
  EXPECT_EQ(FuncExtend::GetChildByName(root.get(), "Target"), deep);
  EXPECT_EQ(FuncExtend::GetChildByName(nullptr, "Target"), nullptr);
}

using EngineUtilsTest = test::ManagerFixture;

TEST_F(EngineUtilsTest, ActivatingInTheHierarchyActivatesEveryAncestor) {
  engine::Node* top = app.GetWorld().CreateRoot("Top");
  engine::Node* middle = top->CreateChild("Middle");
  engine::Node* leaf = middle->CreateChild("Leaf");
  top->SetActive(false);
  middle->SetActive(false);
  leaf->SetActive(false);
  EngineUtils::SetActiveInHierarchy(leaf, true);
  EXPECT_TRUE(top->ActiveSelf());
  EXPECT_TRUE(middle->ActiveSelf());
  EXPECT_TRUE(EngineUtils::GetActive(leaf));
}

TEST_F(EngineUtilsTest, ParsesColoursLeniently) {
  EXPECT_EQ(EngineUtils::ParseColor("255|0|x"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(EngineUtils::ParseColor("255|0"), glm::vec4(1.0f));
  const std::vector<int> rgb{0, 255, 0};
  EXPECT_EQ(EngineUtils::ParseColor(&rgb), glm::vec4(0, 1, 0, 1));
  EXPECT_FALSE(EngineUtils::ParseColorWithAlpha(&rgb).has_value());
}

TEST_F(EngineUtilsTest, MoveToStopsOnceCloserThanTheDistance) {
  engine::Node* node = app.GetWorld().CreateRoot("Walker");
  bool done = false;
  Extra::MoveTo(*node, {10, 0, 0}, 5.0f, 0.1f)->OnComplete = [&] { done = true; };
  Frames(10, 0.1);  // 1.0 s: half way
  EXPECT_NEAR(node->WorldPosition().x, 5.0f, 0.6f);
  EXPECT_FALSE(done);
  Frames(12, 0.1);
  EXPECT_TRUE(done);
  EXPECT_NEAR(node->WorldPosition().x, 10.0f, 0.1f);
  const float x = node->WorldPosition().x;
  Frames(5, 0.1);
  EXPECT_FLOAT_EQ(node->WorldPosition().x, x) << "ended actions move nothing";
}

}  // namespace
