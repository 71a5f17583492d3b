/*
 * Checks how App::Step turns real seconds into game time, fixed steps and hook calls. The tests
 * step an App by hand and read the results from the static Time functions, from a component that
 * counts its fixed updates and from a list the hooks write into.
 */
#include "engine/loop/App.h"

#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace {

class FixedCounter : public engine::Component {
 public:
  int fixedSteps = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    // Inside FixedUpdate this is the fixed step; after Step it is the frame's scaled delta again.
    fixedDelta = engine::Time::DeltaTime();
  }
};

TEST(AppTest, ScaledAndUnscaledTimeAndFixedSteps) {
  engine::App app;
  auto* counter = app.GetWorld().CreateRoot("c")->AddComponent<FixedCounter>();
  app.Step(0.05);  // Start runs first; fixed steps need a started component
  const int afterFirst = counter->fixedSteps;
  engine::Time::SetTimeScale(2.0f);
  app.Step(0.05);
  EXPECT_EQ(engine::Time::FrameCount(), 2);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f);
  // The frames add 0.05 s at scale 1 and 0.1 s at scale 2, against 0.1 s of real time.
  EXPECT_NEAR(engine::Time::TimeSinceStart(), 0.15, 1e-9);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.1, 1e-9);
  EXPECT_EQ(counter->fixedSteps - afterFirst, 5) << "0.1 s of game time in 0.02 s steps";
  EXPECT_FLOAT_EQ(counter->fixedDelta, engine::Time::kFixedDeltaTime);

  engine::Time::SetTimeScale(0.0f);
  const int before = counter->fixedSteps;
  app.Step(0.05);
  EXPECT_EQ(counter->fixedSteps, before) << "no fixed steps while time stands still";
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
}

TEST(AppTest, HooksRunInTheirPhaseInOrder) {
  engine::App app;
  std::vector<std::string> order;
  app.AddHook(engine::App::Phase::Render, [&] { order.push_back("render"); });
  const auto tween = app.AddHook(engine::App::Phase::Tweens, [&] { order.push_back("tweens"); });
  // A hook added while its own phase runs waits for the next frame. The second frame adds one
  // more, which does not run yet either, so "late input" appears just once.
  app.AddHook(engine::App::Phase::Input, [&] {
    order.push_back("input");
    app.AddHook(engine::App::Phase::Input, [&] { order.push_back("late input"); });
  });
  app.Step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "tweens", "render"}));
  order.clear();
  app.RemoveHook(tween);
  app.Step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "late input", "render"}));
}

}  // namespace
