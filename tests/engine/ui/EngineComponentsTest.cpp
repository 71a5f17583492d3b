/*
 * Builds widgets from JSON and reads them back through their getters, which shows that template
 * fields have the same effect as calls in code. The first test covers one window with many widget
 * kinds, including references between them, and attaches it to a scene before checking. The second
 * gives a component one bad field at a time and expects no tree at all, plus an error that names
 * the culprit.
 */
#include "engine/ui/EngineComponents.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

namespace {

using nlohmann::json;

class EngineComponentsTest : public ::testing::Test {
 protected:
  test::UiTestScene scene;
};

TEST_F(EngineComponentsTest, TemplatesSetWidgetFieldsThroughTheirSetters) {
  // References are paths from the window, such as "Slider/Fill". nlohmann::json keeps keys sorted,
  // so the order written here is not the order in which the fields are stored.
  const json doc = json::parse(R"({
    "name": "Window",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    "components": [{"kind": "Canvas", "sortOrder": 30, "overrideSorting": true},
                   {"kind": "HitTester"}, {"kind": "GroupFader", "alpha": 0.5}],
    "children": [
      {"name": "Bar", "components": [
        {"kind": "Image", "color": "#FF000080", "type": 2, "fillMethod": 0, "fillAmount": 0.25}]},
      {"name": "Text", "components": [
        {"kind": "Label", "text": "<color=red>9</color>", "fontSize": 40, "alignment": 4,
         "bold": true}]},
      {"name": "Close", "components": [
        {"kind": "Image"}, {"kind": "Button", "closeControl": true, "targetGraphic": "Bar"}]},
      {"name": "Slider", "components": [
        {"kind": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 7.4,
         "fillRect": "Slider/Fill"}],
       "children": [{"name": "Fill", "rect": {"size": [0, 0]}}]}
    ]})");
  std::unique_ptr<engine::Node> built = engine::Template::Build(doc, "test");
  ASSERT_NE(built, nullptr);
  engine::Node* root = scene.World().AddRoot(std::move(built));
  scene.Step();

  EXPECT_EQ(root->GetComponent<engine::Canvas>()->SortOrder(), 30);
  EXPECT_EQ(root->GetComponent<engine::GroupFader>()->Alpha(), 0.5f);
  auto* bar = root->Find("Bar")->GetComponent<engine::Image>();
  EXPECT_EQ(bar->GetType(), engine::Image::Type::Filled);
  EXPECT_EQ(bar->FillAmount(), 0.25f);
  EXPECT_NEAR(bar->Color().a, 128 / 255.0f, 1e-6);
  auto* label = root->Find("Text")->GetComponent<engine::Label>();
  // The markup is left out of the shown text.
  EXPECT_EQ(label->ShownText(), "9");
  EXPECT_EQ(label->FontSize(), 40);
  EXPECT_TRUE(label->Bold());
  auto* close = root->Find("Close")->GetComponent<engine::Button>();
  EXPECT_TRUE(close->CloseControl());
  EXPECT_EQ(close->targetGraphic.Get(), bar);
  auto* slider = root->Find("Slider")->GetComponent<engine::Slider>();
  // 7.4 becomes 7 because of wholeNumbers, and 7 of 10 puts the fill's right anchor at 0.7.
  EXPECT_EQ(slider->Value(), 7);
  EXPECT_NEAR(root->Find("Slider/Fill")->GetRectLayout().anchorMax.x, 0.7f, 1e-6)
      << "the fill follows the value set before the reference was resolved";
}

TEST_F(EngineComponentsTest, BadWidgetFieldsRefuseTheTemplateWithTheirName) {
  struct Case {
    const char* component;
    const char* error;
  };
  // In turn: a sprite that cannot be found, a field that does not exist, a value of the wrong
  // type, and a path to no node.
  const Case cases[] = {
      {R"({"kind": "Image", "sprite": "NoAtlas/x"})", "Image.sprite"},
      {R"({"kind": "Image", "shine": true})", "shine"},
      {R"({"kind": "Label", "fontSize": "big"})", "Label.fontSize"},
      {R"({"kind": "Slider", "fillRect": "Nowhere"})", "Nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Wraps the component in the smallest node that is otherwise valid. json::array is spelled out
    // because a brace list around a single value may be taken for the value itself.
    const json doc = {{"name", "W"}, {"components", json::array({json::parse(c.component)})}};
    engine::LogCapture log;
    EXPECT_EQ(engine::Template::Build(doc, "bad"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
  }
}

}  // namespace
