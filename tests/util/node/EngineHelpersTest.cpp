/*
 * Exercises helpers that work on nodes, text, colours, cloning and movement over time. The
 * FuncExtend and GameObjectUtil tests build free-standing nodes and need no running app, while the
 * EngineUtilsTest cases take their app from ManagerFixture and let time pass through Frames. Leaf,
 * Tree and OneWay exist for the DeepClone tests, whose copies depend on the JSON conversions
 * defined beside the types.
 */
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BehaviourManager.h"
#include "core/Extra.h"
#include "core/ManagerFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "util/debug/Debug_Test.h"
#include "util/node/EngineUtils.h"
#include "util/node/FuncExtend.h"
#include "util/node/GameObjectUtil.h"

namespace {

struct Leaf {
  std::string name;
  std::vector<int> values;
  bool operator==(const Leaf&) const = default;
};
// The macro generates both conversions from the listed names. A new field must be added here too,
// or a clone loses its value and the equality check fails.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Leaf, name, values)

struct Tree {
  std::map<std::string, Leaf> leaves;
  std::vector<Leaf> list;
  double weight = 0;
  // The defaulted comparison goes through map, list and nested leaves by value, so it can prove a
  // clone equal but not independent. The test changes the copy for that.
  bool operator==(const Tree&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tree, leaves, list, weight)

// Writes a field that its reader does not take back.
struct OneWay {
  int n = 0;
};
void to_json(nlohmann::json& j, const OneWay& o) {
  j = {{"count", o.n}};
}
void from_json(const nlohmann::json& j, OneWay& o) {
  // at() throws when the key is absent, and to_json wrote "count" rather than "n", so the way back
  // fails.
  j.at("n").get_to(o.n);
}

TEST(FuncExtendTest, FillAmountIsTheFractionOfTheNumber) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Bar");
  auto* image = node->AddComponent<engine::Image>();
  // The fill is the number minus its floor: 3.25 - 3 = 0.25, and -0.25 - (-1) = 0.75. A whole
  // number therefore gives an empty image, not a full one.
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
  // With more than one dot the name comes back unchanged, as does a name with none.
  EXPECT_EQ(FuncExtend::RemoveSuffix("icon.big.png"), "icon.big.png");
  EXPECT_EQ(FuncExtend::RemoveSuffix("icon"), "icon");
  // Text that is no colour yields opaque white instead of an error.
  EXPECT_EQ(FuncExtend::StringToColor("not a colour"), glm::vec4(1.0f));
  EXPECT_EQ(FuncExtend::StringToColor("#FF0000"), glm::vec4(1, 0, 0, 1));
}

TEST(FuncExtendTest, DeepCloneCopiesEveryLevelAndShareNothing) {
  // The list's second leaf has an empty name and no values, so empty content has to survive the
  // round trip as well.
  Tree tree{{{"a", {"a", {1, 2}}}}, {{"b", {3}}, {"", {}}}, 0.25};
  Tree copy = FuncExtend::DeepClone(tree);
  EXPECT_EQ(copy, tree);
  // The changes go into a vector inside the map and a string inside the list; storage shared at
  // either depth would show up in the source tree.
  copy.leaves["a"].values.push_back(9);
  copy.list[0].name = "changed";
  EXPECT_EQ(tree.leaves["a"].values, (std::vector<int>{1, 2}));
  EXPECT_EQ(tree.list[0].name, "b");
}

TEST(FuncExtendTest, DeepCloneOfWhatDoesNotConvertBackLogsAndThrows) {
  engine::LogCapture log;
  // The JSON exception still reaches the caller after the failure is logged, so callers must be
  // ready for both.
  EXPECT_THROW(FuncExtend::DeepClone(OneWay{3}), nlohmann::json::exception);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to serialize. Reason: "));
}

TEST(FuncExtendTest, EveryColourHasOneTagForTheHelpersAndTheDebugPrint) {
  using Helper = std::string (*)(std::string_view);
  struct Colour {
    ColorType type;
    Helper helper;
    void (*print)(const std::string&);
  };
  const Colour colours[] = {
      {ColorType::Green, FuncExtend::Green, Debug_Test::Green<std::string>},
      {ColorType::Pink, FuncExtend::Pink, Debug_Test::Pink<std::string>},
      {ColorType::Orange, FuncExtend::Orange, Debug_Test::Orange<std::string>},
      {ColorType::Red, FuncExtend::Red, Debug_Test::Red<std::string>},
      {ColorType::Purple, FuncExtend::Purple, Debug_Test::Purple<std::string>},
      {ColorType::Yellow, FuncExtend::Yellow, Debug_Test::Yellow<std::string>},
      {ColorType::Indigo, FuncExtend::Indigo, Debug_Test::Indigo<std::string>},
      {ColorType::Blue, FuncExtend::Blue, Debug_Test::Blue<std::string>},
  };
  for (const Colour& colour : colours) {
    // Helper and debug print are both measured against ColorOf, so a code changed for one of them
    // alone fails here.
    const std::string code(ColorMarkup::ColorOf(colour.type));
    SCOPED_TRACE(code);
    EXPECT_EQ(colour.helper("t"), "<color=" + code + ">t</color>");
    // A fresh capture for each colour keeps a line from an earlier round from satisfying the
    // check.
    engine::LogCapture log;
    colour.print("t");
    // The debug print puts four spaces before the text; the helper puts none.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=" + code + ">    t</color>"));
  }
}

TEST(GameObjectUtilTest, SetLayerByNameReachesTheActiveDescendants) {
  std::unique_ptr<engine::Node> root = engine::Node::Create("Root");
  engine::Node* shown = root->CreateChild("Shown");
  engine::Node* below = shown->CreateChild("Below");
  engine::Node* hidden = root->CreateChild("Hidden");
  engine::Node* underHidden = hidden->CreateChild("UnderHidden");
  // The descent stops at an inactive child, so UnderHidden keeps layer 0 although its own flag was
  // never cleared.
  hidden->SetActive(false);

  GameObjectUtil::SetLayer(root.get(), "UI");
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(shown->Layer(), 5);
  EXPECT_EQ(below->Layer(), 5);
  EXPECT_EQ(hidden->Layer(), 0) << "inactive children keep their layer";
  EXPECT_EQ(underHidden->Layer(), 0);

  engine::LogCapture log;
  // An unknown name is logged and changes nothing: the root stays on layer 5 from the call before.
  GameObjectUtil::SetLayer(root.get(), "Nowhere");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no layer is named \"Nowhere\""));
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(GameObjectUtil::NameToLayer(GameObjectUtil::LayerToName(4)), 4);
  // A layer without a name gives an empty string.
  EXPECT_EQ(GameObjectUtil::LayerToName(3), "");
}

TEST(FuncExtendTest, ResetOfARectangleZeroesItsAnchoredPositionAndKeepsItsDepth) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Item");
  // The rectangle has to be set first, since the test is about how Reset treats a node that has
  // one.
  node->SetRect({});
  node->SetAnchoredPosition({30, 40});
  node->SetLocalPosition({30, 40, 7});
  node->SetLocalScale({2, 2, 2});
  node->SetLocalEulerAngles({0, 0, 45});
  FuncExtend::Reset(*node);
  EXPECT_EQ(node->AnchoredPosition(), glm::vec2(0.0f));
  // Only x and y are zeroed, through the anchored position; the depth of 7 stays.
  EXPECT_FLOAT_EQ(node->LocalPosition().z, 7);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
  // glm::quat takes w first, so this is the identity rotation.
  EXPECT_EQ(node->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(FuncExtendTest, RotateClampMapsIntoTheHalfTurnThenClamps) {
  std::unique_ptr<engine::Node> node = engine::Node::Create("Arm");
  // The angle is mapped into -180..180, the degree is subtracted, and the result is clamped. So
  // 350 becomes -10; 20 - 50 = -30 is held at -20; 100 - (-30) gives 130.
  for (const auto& [y, degree, min, max, expected] :
       {std::tuple{350.0f, 0.0f, -90.0f, 90.0f, -10.0f},
        {20.0f, 50.0f, -20.0f, 20.0f, -20.0f},
        {120.0f, 0.0f, -80.0f, 80.0f, 80.0f},
        {-150.0f, 0.0f, -80.0f, 80.0f, -80.0f},
        {100.0f, -30.0f, -180.0f, 180.0f, 130.0f}}) {
    SCOPED_TRACE(y);
    // The angle under test is the one about the y axis.
    node->SetLocalEulerAngles({0, y, 0});
    FuncExtend::RotateClampX(*node, degree, min, max);
    EXPECT_NEAR(node->LocalEulerAngles().y, expected, 1e-3f);
  }
}

TEST(FuncExtendTest, GetChildByNameTakesThePathFirstThenSearchesDepthFirst) {
  std::unique_ptr<engine::Node> root = engine::Node::Create("Root");
  engine::Node* deep = root->CreateChild("A")->CreateChild("Target");
  engine::Node* shallow = root->CreateChild("B")->CreateChild("Target");
  // "B/Target" resolves as a path. Plain "Target" is no direct child of the root, so the search
  // runs and enters A before B.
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
  // All three flags are off, so switching on the leaf alone would leave it hidden by its parents.
  EngineUtils::SetActiveInHierarchy(leaf, true);
  EXPECT_TRUE(top->ActiveSelf());
  EXPECT_TRUE(middle->ActiveSelf());
  EXPECT_TRUE(EngineUtils::GetActive(leaf));
}

TEST_F(EngineUtilsTest, ParsesColoursLeniently) {
  // A part that is no number counts as 0, but too few parts make the whole colour white.
  EXPECT_EQ(EngineUtils::ParseColor("255|0|x"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(EngineUtils::ParseColor("255|0"), glm::vec4(1.0f));
  const std::vector<int> rgb{0, 255, 0};
  EXPECT_EQ(EngineUtils::ParseColor(&rgb), glm::vec4(0, 1, 0, 1));
  // The variant with alpha needs a fourth number and returns nothing for three.
  EXPECT_FALSE(EngineUtils::ParseColorWithAlpha(&rgb).has_value());
}

TEST_F(EngineUtilsTest, MoveToStopsOnceCloserThanTheDistance) {
  engine::Node* node = app.GetWorld().CreateRoot("Walker");
  bool done = false;
  // Ten units at 5 per second take 2 s. The callback can be attached after the call because no
  // frame has run yet.
  Extra::MoveTo(*node, {10, 0, 0}, 5.0f, 0.1f)->OnComplete = [&] { done = true; };
  Frames(10, 0.1);  // 1.0 s: half way
  // One frame moves 0.5 units, so the tolerance allows for being a frame early or late.
  EXPECT_NEAR(node->WorldPosition().x, 5.0f, 0.6f);
  EXPECT_FALSE(done);
  // This brings the total to 2.2 s, past the 2 s the walk needs.
  Frames(12, 0.1);
  EXPECT_TRUE(done);
  // The walk ends within the stop distance of 0.1 and need not land on 10 exactly.
  EXPECT_NEAR(node->WorldPosition().x, 10.0f, 0.1f);
  const float x = node->WorldPosition().x;
  Frames(5, 0.1);
  EXPECT_FLOAT_EQ(node->WorldPosition().x, x) << "ended actions move nothing";
}

}  // namespace
