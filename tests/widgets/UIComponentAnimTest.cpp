/*
 * Drives UIComponentAnim by hand and checks what it writes to labels, sliders and nodes. The tests
 * share its one instance and call Update directly with chosen time steps, so the results do not
 * depend on real time. An animation sits in showList from the Add call until it finishes, is
 * replaced or removed, or its widget is hidden or destroyed, so the list's size tells whether it
 * is still running.
 */
#include "widgets/UIComponentAnim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/WidgetScene.h"

namespace {

using engine::Label;
using engine::Node;

class UIComponentAnimTest : public ::testing::Test {
 protected:
  // Advances the animations by `seconds` in frames of 1/60 s.
  void Run(float seconds) {
    // The small allowance keeps rounding in the sum from adding a frame: 0.5 s is 30 updates.
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
      anim.Update(1.0f / 60);
  }

  test::WidgetScene scene;
  UIComponentAnim& anim = UIComponentAnim::Instance();
  Label* label = scene.Rect("Label")->AddComponent<Label>();
  const glm::vec4 white{1.0f};
};

TEST_F(UIComponentAnimTest, ARollEndsRedOrGreenThenPopsBackToItsOwnColourAndScale) {
  struct Case {
    float from, to;
    bool sign;
    const char* end;
    glm::vec4 color;
  };
  // The direction sets the colour, red for falling and green for rising, while the sign belongs to
  // the end value: 10 to 4 ends as a red "+4". The end 25.2 is shown rounded up, as 26.
  for (const Case c :
       {Case{120, 80, false, "80", {1, 0, 0, 1}}, Case{0, 25.2f, true, "+26", {0, 1, 0, 1}},
        Case{10, 4, true, "+4", {1, 0, 0, 1}}}) {
    SCOPED_TRACE(c.end);
    label->SetColor(white);
    ASSERT_TRUE(c.sign ? anim.AddWithSign(label, c.from, c.to, 1.0f)
                       : anim.Add(label, c.from, c.to, 1.0f));
    // The roll lasts 1 s, so this stops inside the pop, where colour and scale are still changed.
    // The later 0.5 s lets it finish.
    Run(1.1f);
    EXPECT_EQ(label->Text(), c.end);
    EXPECT_EQ(label->Color(), c.color);
    EXPECT_GT(label->GetNode().LocalScale().x, 1.1f) << "popping";
    Run(0.5f);
    EXPECT_TRUE(anim.showList.empty());
    EXPECT_EQ(label->Color(), white);
    EXPECT_EQ(label->GetNode().LocalScale(), glm::vec3(1.0f));
  }
}

TEST_F(UIComponentAnimTest, EqualEndsAreRefusedAndANewRollReplacesTheOldOneWithItsCleanUp) {
  ASSERT_TRUE(anim.Add(label, 0, 100, 1.0f));
  Run(1.2f);
  ASSERT_NE(label->Color(), white) << "mid-pop";
  // The refusal comes before any replacement, so a useless call cannot stop a running roll.
  EXPECT_FALSE(anim.Add(label, 5, 5, 1.0f));
  EXPECT_EQ(anim.showList.size(), 1u) << "the running roll is untouched";

  ASSERT_TRUE(anim.AddGimped(label, 40, 60, 1.0f));
  EXPECT_EQ(anim.showList.size(), 1u);
  // Without this clean-up the label would stay coloured and enlarged from the interrupted pop.
  EXPECT_EQ(label->Color(), white) << "the replaced roll restored the label";
  EXPECT_EQ(label->GetNode().LocalScale(), glm::vec3(1.0f));
  anim.Update(0.25f);
  // A quarter of the way from 40 to 60 is 45.
  EXPECT_EQ(label->Text(), "45") << "from the new roll's own start";
}

TEST_F(UIComponentAnimTest, AnimationsOfHiddenOrDestroyedWidgetsAreDropped) {
  ASSERT_TRUE(anim.Add(label, 0, 100, 1.0f));
  label->GetNode().SetActive(false);
  EXPECT_FALSE(anim.Add(label, 0, 50, 1.0f)) << "a hidden label takes none";
  anim.Remove(label);
  EXPECT_EQ(anim.showList.size(), 1u) << "Remove(label) leaves a hidden label alone";
  // The cast selects the overload for objects, which also removes the animation of a hidden
  // widget.
  anim.Remove(static_cast<engine::Object*>(label));
  EXPECT_TRUE(anim.showList.empty()) << "Remove(object) does not";

  label->GetNode().SetActive(true);
  ASSERT_TRUE(anim.Add(label, 0, 100, 1.0f));
  Node* image = scene.Rect("Image");
  ASSERT_TRUE(anim.AddImageSlider(image->AddComponent<engine::Image>(), 0, 1, 1.0f));
  // One widget is hidden and the other destroyed, so a single update has to drop both entries.
  label->GetNode().SetActive(false);
  engine::World::DestroyImmediate(image);
  anim.Update(0.1f);
  EXPECT_TRUE(anim.showList.empty());
  EXPECT_FALSE(anim.IsTweening(nullptr));
}

TEST_F(UIComponentAnimTest, SliderRollsTheirCaptionAndRunOverLevels) {
  auto* slider = scene.Rect("Slider")->AddComponent<engine::Slider>();
  Label* caption = scene.Rect("Caption")->AddComponent<Label>();
  ASSERT_TRUE(anim.AddSliderAnimWithText(0, 1, slider, 10, 20, 50, caption));
  // Half of the roll from 10 to 20 is 15; the 50 is a fixed limit shown after the slash.
  Run(0.5f);
  EXPECT_EQ(caption->Text(), "15/50");
  Run(0.6f);
  EXPECT_EQ(caption->Text(), "20/50");
  EXPECT_TRUE(anim.showList.empty());

  // The whole part is the level and the fraction is the bar: it starts at 0.75, fills up, restarts
  // from empty and ends at 0.5.
  ASSERT_TRUE(anim.AddSliderAnimOverLv(2.75f, 3.5f, slider, 1.0f));
  std::vector<float> values;
  for (int i = 0; i < 70; ++i) {
    anim.Update(1.0f / 60);
    values.push_back(slider->Value());
  }
  EXPECT_NEAR(values.front(), 0.75f, 0.02f);
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.98f);
  EXPECT_FLOAT_EQ(values.back(), 0.5f);
  // A drop of more than half the bar between neighbouring samples can only be the change of level.
  EXPECT_TRUE(std::adjacent_find(values.begin(), values.end(),
                                 [](float a, float b) { return b < a - 0.5f; }) != values.end())
      << "the bar jumps back to empty once";
}

TEST_F(UIComponentAnimTest, NumbersInARichTextRollByTenthsAndTheEndTextIsKeptVerbatim) {
  label->SetText("x");
  const std::string end = "<color=#FF0000>75%</color> of <color=#00FF00>0</color>";
  ASSERT_TRUE(anim.AddNumAnimInStr(label, "<color=#FF0000>50%</color> of 3", end, 1.0f));
  // Halfway from 50 to 75 is 62.5, while the second number already shows its end value.
  Run(0.5f);
  EXPECT_EQ(label->Text(), "<color=#FF0000>62.5%</color> of <color=#00FF00>0</color>")
      << "a digit of a colour code is no number to roll";
  Run(0.6f);
  EXPECT_EQ(label->Text(), end);

  // An empty end text has no numbers to roll, so the label keeps its old text until the time is up
  // and is then cleared.
  ASSERT_TRUE(anim.AddNumAnimInStr(label, "<color=#FF0000>50%</color>", "", 1.0f));
  Run(0.5f);
  EXPECT_EQ(label->Text(), end) << "nothing new while running";
  Run(0.6f);
  EXPECT_EQ(label->Text(), "");
}

TEST_F(UIComponentAnimTest, APlacementClosesPartOfWhatIsLeftEachStep) {
  Node* node = scene.Rect("Moved");
  // Ends this close together count as equal and are refused.
  ASSERT_FALSE(anim.AddPositionAnimation(node, {0, 0, 0}, {1e-6f, 0, 0}, 3, 1.0f));
  ASSERT_TRUE(anim.AddPositionAnimation(node, {0, 0, 0}, {100, 0, 0}, 3, 1.0f));
  EXPECT_EQ(node->AnchoredPosition(), glm::vec2(0, 0)) << "placed at the start at once";
  anim.Update(0.5f);
  EXPECT_NEAR(node->AnchoredPosition().x, 50, 1e-3);
  anim.Update(0.25f);
  // The share closed is the elapsed part of the duration, applied to the distance left: at 0.75 s
  // it is 75% of the remaining 50, giving 87.5. At 1 s the share is whole, so the node lands
  // exactly on its target.
  EXPECT_NEAR(node->AnchoredPosition().x, 50 + 50 * 0.75f, 1e-3) << "from where it is now";
  anim.Update(0.25f);
  EXPECT_EQ(node->AnchoredPosition(), glm::vec2(100, 0));
  EXPECT_TRUE(anim.showList.empty());
}

}  // namespace
