/*
 * Turns JSON text into node trees and checks the component fields, the references and the logged
 * reason for a refusal. A probe component, registered once for the suite, receives the values, and
 * the app's world attaches a finished tree, which is what runs OnCreate. The first two tests build
 * from text in memory. The others write files into an assets folder and load them by name, so they
 * also cover lookup, parsing and caching. Tests that expect a refusal open a log capture before
 * the failing call and look for part of a line in it.
 */
#include "engine/template/Template.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/template/ComponentRegistry.h"
#include "support/AssetsFolder.h"

namespace {

using engine::Handle;
using engine::LogLevel;
using engine::Node;
using nlohmann::json;

enum class Mode { Off = 0, On = 1 };

class Probe : public engine::Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  glm::vec4 color{0.0f};
  glm::vec2 offset{0.0f};
  Mode mode = Mode::Off;
  std::vector<int> values;
  Handle<Node> target;
  // Filled from a node path just like `target`, but it ends up pointing at the Probe on that node
  // instead of the node itself.
  Handle<Probe> other;
  // What OnCreate saw: fields and references are set before it runs.
  std::string seenAtCreate;

  // Takes a snapshot, so a test can tell what was set at this moment and not merely later. Label
  // "金币", count 3 and a target named Btn_Gold give "金币/3/Btn_Gold"; an unresolved target would
  // show as "none".
  void OnCreate() override {
    seenAtCreate = label + "/" + std::to_string(count) + "/" + (target ? target->Name() : "none");
  }
};

class TemplateTest : public testing::Test {
 protected:
  // Runs once before the first test of the suite, since the registry is shared by the whole
  // process. The strings are the keys the templates below use.
  static void SetUpTestSuite() {
    engine::ComponentRegistry::Instance()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("color", &Probe::color)
        .Field("offset", &Probe::offset)
        .Field("mode", &Probe::mode)
        .Field("values", &Probe::values)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other);
  }

  // json::parse throws on malformed text, so only well-formed JSON goes through here; broken JSON
  // is tested through asset files.
  std::unique_ptr<Node> Build(const char* text) {
    return engine::Template::Build(json::parse(text), "test");
  }

  engine::App app_;
};

// The outer probe names a node that comes later in the text, inside an inactive branch, so
// references have to wait until the whole tree stands. Paths start below the root: "Bg/Btn_Gold",
// without "Panel".
constexpr const char* kPanel = R"({
  "name": "Panel",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"kind": "Probe", "count": 3, "speed": 1.5, "label": "金币", "color": "#FF000080",
                  "offset": [4, 5], "mode": 1, "values": [1, 2], "target": "Bg/Btn_Gold",
                  "other": "Bg/Btn_Gold"}],
  "children": [
    {"name": "Bg", "active": false, "scale": [2, 2, 1], "children": [
      {"name": "Btn_Gold", "components": [{"kind": "Probe", "label": "inner", "color": "purple"}]}]}
  ]
})";

TEST_F(TemplateTest, FieldsAndReferencesAreSetBeforeOnCreate) {
  std::unique_ptr<Node> panel = Build(kPanel);
  ASSERT_TRUE(panel);
  Probe* probe = panel->GetComponent<Probe>();
  EXPECT_TRUE(probe->seenAtCreate.empty()) << "a detached tree gets no callbacks";
  // The move hands over the pointer, not the node, so `probe` still refers to the same component
  // afterwards.
  Node* root = app_.GetWorld().AddRoot(std::move(panel));

  EXPECT_EQ(probe->seenAtCreate, "金币/3/Btn_Gold");
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  // The last two digits of "#FF000080" are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(probe->color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(probe->offset, glm::vec2(4, 5));
  EXPECT_EQ(probe->mode, Mode::On);
  EXPECT_EQ(probe->values, (std::vector<int>{1, 2}));
  Node* button = root->Find("Bg/Btn_Gold");
  EXPECT_EQ(probe->target.Get(), button);
  EXPECT_EQ(probe->other.Get(), button->GetComponent<Probe>());
  EXPECT_EQ(button->GetComponent<Probe>()->color, glm::vec4(128, 0, 128, 255) / 255.0f)
      << "colours are HTML colours, names included";
  EXPECT_FALSE(root->Find("Bg")->ActiveSelf());
  EXPECT_EQ(root->Find("Bg")->LocalScale(), glm::vec3(2, 2, 1));
  EXPECT_EQ(probe->KindName(), "Probe");
}

TEST_F(TemplateTest, BadTemplatesAreRefusedWithTheReason) {
  // Each pair is a template with one mistake and a part of the line it must log. The integers are
  // picked to look harmless once wrapped to 32 bits: 4294967297 would become 1, a valid mode, and
  // 4294967296 would become layer 0. A float ends near 3.4e38, so -1e39 is already too large.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"name": "A", "components": [{"kind": "Nope"}]})", "unknown component kind \"Nope\""},
      {R"({"name": "A", "components": [{"kind": "Probe", "speeed": 1}]})",
       "Probe.speeed: unknown field"},
      {R"({"name": "A", "components": [{"kind": "Probe", "count": "three"}]})",
       "expects an integer"},
      {R"({"name": "A", "components": [{"kind": "Probe", "target": "No/Such"}]})",
       "no node at path \"No/Such\""},
      {R"({"name": "A", "children": [{"active": true}]})", "has no \"name\""},
      {R"({"name": "A", "colour": 1})", "unknown key \"colour\""},
      {R"({"name": "A", "rect": {"pos": [1]}})", "rect pos expects 2 numbers"},
      // A plain get wraps an integer that does not fit, and converting a double beyond float's
      // range is undefined behaviour.
      {R"({"name": "A", "components": [{"kind": "Probe", "count": 3000000000}]})",
       "expects an integer from -2147483648 to 2147483647"},
      {R"({"name": "A", "components": [{"kind": "Probe", "mode": 4294967297}]})",
       "expects an integer from"},
      {R"({"name": "A", "layer": 4294967296})", "\"layer\" expects an integer from"},
      {R"({"name": "A", "components": [{"kind": "Probe", "speed": 1e300}]})",
       "expects a number within the range of float"},
      {R"({"name": "A", "components": [{"kind": "Probe", "offset": [0, -1e39]}]})",
       "expects numbers within the range of float"},
      {R"({"name": "A", "components": [{"kind": "Probe", "color": [1e300, 0, 0]}]})",
       "expects a colour"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    // A new capture for each case, so a line logged by an earlier case cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_EQ(Build(text), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << log.Lines().at(0).text;
  }
}

// Copying or walking a tree that deep would exhaust the stack; the guard refuses it unparsed.
TEST_F(TemplateTest, AnAssetNestedAMillionDeepIsRefusedWithALine) {
  test::AssetsFolder dir;
  // The brackets are balanced, so both files are well-formed and their depth is the only ground
  // for refusal.
  const size_t depth = 1000000;
  test::WriteFile(dir / "UI/Deep.json", R"({"name": "D", "children": )" + std::string(depth, '[') +
                                            std::string(depth, ']') + "}");
  test::WriteFile(dir / "Scenes/Deep.json",
                  R"({"roots": )" + std::string(depth, '[') + std::string(depth, ']') + "}");
  engine::LogCapture log;
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(engine::Template::Instantiate("UI/Deep"), nullptr) << "nothing cached either";
  // Scenes are looked up under "Scenes/", as the logged name below shows.
  EXPECT_FALSE(engine::Template::LoadScene(app_.GetWorld(), "Deep"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template UI/Deep: malformed JSON (it nests deeper"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template Scenes/Deep: malformed JSON (it nests"));
}

TEST_F(TemplateTest, AssetsAndScenesLoadByName) {
  test::AssetsFolder dir;
  test::WriteFile(dir / "UI/Panel.json", kPanel);
  test::WriteFile(dir / "UI/Broken.json", R"({"name": "B", )");
  test::WriteFile(dir / "Scenes/One.json", R"({"roots": [{"name": "X"}, {"name": "Y"}]})");
  test::WriteFile(dir / "Scenes/Bad.json", R"({"nodes": []})");

  EXPECT_NE(engine::Template::Instantiate("UI/Panel"), nullptr);
  {
    // A file cut off in the middle and a file that is absent both give null; only the log line
    // tells them apart.
    engine::LogCapture log;
    EXPECT_EQ(engine::Template::Instantiate("UI/Broken"), nullptr);
    EXPECT_EQ(engine::Template::Instantiate("UI/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template UI/Broken: malformed JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing asset \"UI/Missing\""));
  }
  engine::World& world = app_.GetWorld();
  // Gives the scene load something to replace: had it added to the world, there would be three
  // roots and the first would be "Old".
  world.CreateRoot("Old");
  ASSERT_TRUE(engine::Template::LoadScene(world, "One"));
  ASSERT_EQ(world.RootCount(), 2u);
  EXPECT_EQ(world.Root(0)->Name(), "X");
  {
    // This file is valid JSON but has "nodes" where "roots" is needed, so it is refused before the
    // world is changed.
    engine::LogCapture log;
    EXPECT_FALSE(engine::Template::LoadScene(world, "Bad"));
    EXPECT_EQ(world.RootCount(), 2u) << "a bad scene leaves the current one";
  }
  // Keeps templates read from this test's folder from being served to later tests.
  engine::Template::ClearCache();
}

}  // namespace
