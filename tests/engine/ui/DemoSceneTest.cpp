// The shipped demo scene, driven through the input queue the window's mouse and keys feed.
#include <gtest/gtest.h>

#include <string>

#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/template/SceneLoad.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneLink.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Key;
using engine::PointerEvent;

// Loads the demo scene anew for each test and sends it pointer and key events. Slider and focus
// are then read back from the widgets themselves.
class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() {
    // Must come before the load, because a template with an unknown component kind is refused as a
    // whole.
    engine::RegisterEffectComponents();
    EXPECT_TRUE(engine::Template::LoadScene(scene.World(), "Demo"));
    scene.Step();
    slider = scene.World().Find("Demo/Panel/Slider")->GetComponent<engine::Slider>();
  }

  // The knob's centre, origin top-left as the pointer gives it.
  glm::vec2 Knob() const {
    // World rectangles count y upwards from the bottom, pointers downwards from the top, so y is
    // taken from the canvas height.
    const glm::vec2 c = slider->handleRect->WorldRect().Center();
    return {c.x, engine::kDesignCanvasSize.y - c.y};
  }
  // Gives an empty string when nothing has the focus, so a missing focus fails the comparison
  // instead of crashing.
  std::string Focused() {
    const engine::Node* node = scene.ui.Events().FocusedNode();
    return node != nullptr ? node->Name() : "";
  }

  test::UiTestScene scene;
  engine::Slider* slider = nullptr;
};

TEST_F(DemoSceneTest, TheSliderKnobStaysUnderThePointerWhileDragged) {
  ASSERT_NE(slider, nullptr);
  const glm::vec2 start = Knob();
  // The gap between the pointer and the knob's centre has to last for the whole drag: gripped 14
  // to the right, a pointer at 260 puts the knob at 246.
  for (const float grip : {0.0f, 14.0f}) {
    SCOPED_TRACE("grabbed " + std::to_string(grip) + " right of the knob's centre");
    // Read afresh, since the first round leaves the knob at a new place.
    const glm::vec2 press = Knob() + glm::vec2(grip, 0);
    scene.Pointer(PointerEvent::Type::Down, press);
    scene.Step();
    EXPECT_NEAR(Knob().x, press.x - grip, 0.01) << "a press on the knob does not move it";
    for (const float x : {180.0f, 260.0f, 360.0f, 470.0f, 560.0f}) {
      // The 6 units of vertical drift must not affect the value.
      scene.Pointer(PointerEvent::Type::Move, {x, press.y + 6});
      scene.Step();
      EXPECT_NEAR(Knob().x, x - grip, 0.01) << "pointer at " << x;
    }
    scene.Pointer(PointerEvent::Type::Up, {560, press.y});
    scene.Step();
  }
  // Dragged past the end, the knob stops at it.
  scene.Pointer(PointerEvent::Type::Down, Knob());
  scene.Pointer(PointerEvent::Type::Move, {700, start.y});
  scene.Pointer(PointerEvent::Type::Up, {700, start.y});
  scene.Step();
  EXPECT_EQ(slider->Value(), 1.0f);
}

TEST_F(DemoSceneTest, TabArrowsAndEscapeWorkTheDemo) {
  const std::string before =
      scene.World().Find("Demo/Panel/Message")->GetComponent<engine::Label>()->Text();
  struct Step {
    Key key;
    const char* focus;
    float value;
  };
  // Left and Right change the focused slider by 0.1 and leave the focus alone; Up and Down move
  // the focus and leave the value alone.
  const Step steps[] = {
      {Key::Tab, "Btn_Back", 0.6f}, {Key::Tab, "Button", 0.6f},  {Key::Tab, "Slider", 0.6f},
      {Key::Right, "Slider", 0.7f}, {Key::Left, "Slider", 0.6f}, {Key::Left, "Slider", 0.5f},
      {Key::Up, "Button", 0.5f},    {Key::Down, "Slider", 0.5f}, {Key::BackTab, "Button", 0.5f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after the key that should focus ") + step.focus);
    scene.Key(step.key);
    EXPECT_EQ(Focused(), step.focus);
    EXPECT_NEAR(slider->Value(), step.value, 1e-5);
  }
  scene.Key(Key::Enter);
  EXPECT_NE(scene.World().Find("Demo/Panel/Message")->GetComponent<engine::Label>()->Text(), before)
      << "Enter taps the focused button";

  // Escape takes the back link; here to a scene that is not there, so the demo stays.
  engine::LogCapture log;
  scene.World().Find("Demo")->GetComponent<engine::SceneLink>()->scene = "NoSuchScene";
  bool back = false;
  // An extra listener on the button shows that Escape goes through its click.
  scene.World().Find("Demo/Btn_Back")->GetComponent<engine::Button>()->onClick.Add([&] {
    back = true;
  });
  scene.Key(Key::Escape);
  // Gives the scene load a few frames to start and fail before its state is checked.
  for (int i = 0; i < 3; ++i)
    scene.Step();
  EXPECT_TRUE(back);
  EXPECT_FALSE(engine::SceneLoad::Busy());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
  EXPECT_NE(scene.World().Find("Demo/Panel"), nullptr);
}

}  // namespace
