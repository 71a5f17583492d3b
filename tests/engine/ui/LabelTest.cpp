/*
 * Measures a text label and inspects the mesh it builds. Results are read straight after the
 * setters with no frame run in between, so the label has to bring them up to date when asked.
 * Heights and widths are mostly compared with one another, which keeps font metrics out of the
 * tests.
 */
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Node;

class LabelTest : public ::testing::Test {
 protected:
  test::UiTestScene scene;
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Label* label = test::UiTestScene::AddRect(canvas, "Label", {360, 640}, {300, 100})
                             ->AddComponent<engine::Label>();
};

TEST_F(LabelTest, ThePreferredSizeGrowsWithTheText) {
  label->SetFontSize(30);
  label->SetText("Hi");
  const float shortWidth = label->PreferredWidth();
  const float oneLine = label->PreferredHeight();
  EXPECT_GT(shortWidth, 0);
  EXPECT_GT(oneLine, 0);

  label->SetText("Hi there");
  EXPECT_GT(label->PreferredWidth(), shortWidth);
  EXPECT_EQ(label->PreferredHeight(), oneLine);

  // With no spaces in the text, a wrap has to break between characters. At roughly 30 units for a
  // full-width glyph, the 18 characters need about 540, well over the 300 of one line.
  label->SetText("你好世界，中文也会折行的，一行放不下");
  EXPECT_GT(label->PreferredWidth(), 300) << "the unwrapped line is wider than the rect";
  EXPECT_GE(label->PreferredHeight(), 2 * oneLine) << "wrapped at the rect's width";

  label->SetText("one\ntwo\nthree");
  EXPECT_EQ(label->PreferredHeight(), 3 * oneLine);
  // Three lines at twice the size come to about six of the old lines; 5 leaves room for rounding.
  label->SetFontSize(60);
  EXPECT_GT(label->PreferredHeight(), 5 * oneLine);
}

TEST_F(LabelTest, AScaledRasterKeepsTheSizesInDesignUnits) {
  label->SetFontSize(30);
  label->SetText("Scaled text 放大");
  const float width = label->PreferredWidth();
  const float height = label->PreferredHeight();
  // The scale belongs to the whole process, so it must go back to 1 or later tests would measure
  // with it. EXPECT, unlike ASSERT, lets a failing check still reach that reset.
  engine::Font::SetRasterScale(2);
  EXPECT_NEAR(label->PreferredWidth(), width, width * 0.05f);
  EXPECT_NEAR(label->PreferredHeight(), height, height * 0.05f);
  engine::Font::SetRasterScale(1);
}

TEST_F(LabelTest, ColourMarkUpColoursItsSpanAndIsNotShown) {
  label->SetColor({1, 1, 1, 1});
  label->SetText("a<color=#FF0000>bc</color>d<color=blue>e</color>");
  EXPECT_EQ(label->ShownText(), "abcde");
  const engine::Mesh& mesh = label->GetMesh();
  // ASSERT ends the test on a short mesh, since the loop below reads up to vertex 16.
  ASSERT_EQ(mesh.vertices.size(), 5u * 4) << "one quad per shown character";
  const glm::vec4 expected[] = {
      {1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mesh.vertices[i * 4].color, expected[i]);
  }

  label->SetRichText(false);
  EXPECT_EQ(label->ShownText(), "a<color=#FF0000>bc</color>d<color=blue>e</color>");
  label->SetRichText(true);
  label->SetText("<color=nonsense>x</color> </color>");
  EXPECT_EQ(label->ShownText(), "<color=nonsense>x</color> </color>") << "bad tags stay text";
}

TEST_F(LabelTest, GlyphsSitInsideTheRectangleByTheAlignment) {
  label->SetFontSize(24);
  label->SetText("Mid 中");
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  const engine::Mesh& mesh = label->GetMesh();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const engine::Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR(lo.x + hi.x, 0, 4) << "centred across";
  EXPECT_NEAR(lo.y + hi.y, 0, 12) << "centred down";
  // Also catches an empty mesh, whose untouched bounds of 1e9 and -1e9 add up to 0 and would pass
  // both checks above.
  EXPECT_GT(hi.x - lo.x, 40);

  label->SetAlignment(engine::TextAnchor::UpperLeft);
  const float left = label->GetMesh().vertices[0].position.x;
  EXPECT_NEAR(left, -150, 3) << "the first glyph starts at the left edge";
}

TEST_F(LabelTest, TruncationHidesTheLinesThatDoNotFit) {
  label->SetFontSize(30);
  label->SetText("1\n2\n3\n4\n5\n6");
  label->SetTruncate(true);
  const engine::Mesh& mesh = label->GetMesh();
  int drawn = 0;
  // A hidden character may keep its quad with the corners collapsed, so a quad counts as drawn
  // only if its first and third corners differ.
  for (size_t c = 0; c < mesh.vertices.size() / 4; ++c)
    drawn += mesh.vertices[c * 4].position != mesh.vertices[c * 4 + 2].position ? 1 : 0;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 6);
}

}  // namespace
