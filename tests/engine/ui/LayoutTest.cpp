/*
 * Checks where layout components put their children and how fitters resize the node they sit on. A
 * test builds a small tree, runs a frame so that the layout takes effect, then reads the
 * rectangles; a later change needs another frame before it shows.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Node;

// The rectangle of a node in design-canvas units from the top-left, as the dump shows it.
glm::vec4 TopLeftRect(const Node& node) {
  // World y grows upwards on the 1280-high canvas, so the top edge is y + h. A 10-high node
  // centred 300 down has its top edge at 985, which gives 295.
  const engine::Rect r = node.WorldRect();
  return {r.x, 1280 - (r.y + r.h), r.w, r.h};
}

class LayoutTest : public ::testing::Test {
 protected:
  test::UiTestScene scene;
  Node* canvas = scene.AddCanvas("Canvas", 0);
};

TEST_F(LayoutTest, AGridPlacesCellsRowByRowWithSpacingAndPadding) {
  Node* grid = test::UiTestScene::AddRect(canvas, "Grid", {360, 640}, {400, 400});
  auto* layout = grid->AddComponent<engine::GridLayout>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 20};
  layout->padding = {5, 0, 7, 0};
  layout->constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  std::vector<Node*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(test::UiTestScene::AddRect(grid, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
  cells[1]->SetActive(false);
  scene.Step();

  // The grid's top-left corner is (160, 440); inactive cells take no place.
  EXPECT_EQ(TopLeftRect(*cells[0]), glm::vec4(165, 447, 100, 50));
  // Columns are 100 + 10 apart, starting at 160 + 5. Cell 4 is the fourth active cell, so it opens
  // the second row at 447 + 50 + 20 = 517.
  EXPECT_EQ(TopLeftRect(*cells[2]), glm::vec4(275, 447, 100, 50));
  EXPECT_EQ(TopLeftRect(*cells[3]), glm::vec4(385, 447, 100, 50));
  EXPECT_EQ(TopLeftRect(*cells[4]), glm::vec4(165, 517, 100, 50));
  // Three columns take 3 * 100 + 2 * 10 and two rows 2 * 50 + 20, plus the padding; the grid's own
  // 400 x 400 plays no part.
  EXPECT_EQ(layout->PreferredSize(), glm::vec2(5 + 320, 7 + 120));
}

TEST_F(LayoutTest, AVerticalListWithAFitterGrowsWithItsItems) {
  Node* list = test::UiTestScene::AddRect(canvas, "List", {360, 300}, {300, 10});
  auto* layout = list->AddComponent<engine::VerticalLayout>();
  layout->spacing = 10;
  layout->controlChildWidth = true;
  list->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 3; ++i)
    test::UiTestScene::AddRect(list, "Item" + std::to_string(i), {0, 0}, {50, 40 + 10.0f * i});
  scene.Step();

  EXPECT_EQ(list->Size().y, 40 + 50 + 60 + 2 * 10);
  // Measured from the list's current top, because a list centred on its point moves its top edge
  // as it grows from 10 to 170.
  EXPECT_EQ(TopLeftRect(*list->Find("Item0")).y, TopLeftRect(*list).y);
  EXPECT_EQ(TopLeftRect(*list->Find("Item2")).y, TopLeftRect(*list).y + 40 + 10 + 50 + 10);
  EXPECT_EQ(list->Find("Item1")->Size().x, 300) << "stretched to the list's width";

  list->Find("Item0")->SetActive(false);
  scene.Step();
  EXPECT_EQ(list->Size().y, 50 + 60 + 10);
}

TEST_F(LayoutTest, AHorizontalFitterSizesALabelToItsText) {
  Node* node = test::UiTestScene::AddRect(canvas, "Label", {360, 640}, {10, 40});
  auto* label = node->AddComponent<engine::Label>();
  label->SetText("Some words");
  label->SetWrap(false);
  node->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
      engine::ContentSizeFitter::Fit::PreferredSize;
  scene.Step();
  const float width = node->Size().x;
  EXPECT_EQ(width, label->PreferredWidth());
  // Only the text changes here, so the label itself has to cause the new layout in the next frame.
  label->SetText("Some more words");
  scene.Step();
  EXPECT_GT(node->Size().x, width);
}

}  // namespace
