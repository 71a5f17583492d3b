/*
 * Drives an App by hand with Step, giving the seconds each frame took, and checks what the frame
 * did to the clock, the fixed steps, the hooks and the full-screen event. Much of it is about
 * IdleWait, the seconds the loop may sleep before its next frame: 0 means run on at once, kNever
 * means nothing is due. Components, tweens, loads, routines and frame requests each bring that
 * wait down, and it goes back up once they are done.
 */
#include "engine/loop/App.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

namespace {

// Counts its fixed steps and notes the DeltaTime read inside the last one, which is the fixed step
// and not the frame's own delta.
class FixedCounter : public engine::Component {
 public:
  int fixedSteps = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = engine::Time::DeltaTime();
  }
};

TEST(AppTest, ScaledAndUnscaledTimeAndFixedSteps) {
  engine::App app;
  auto* counter = app.GetWorld().CreateRoot("c")->AddComponent<FixedCounter>();
  app.Step(0.05);  // Start runs first; fixed steps need a started component
  const int afterFirst = counter->fixedSteps;
  // From here a frame of 0.05 s moves game time by 0.1 s: after both frames game time is 0.05 +
  // 0.1 = 0.15 s and unscaled time 0.05 + 0.05 = 0.1 s.
  engine::Time::SetTimeScale(2.0f);
  app.Step(0.05);
  EXPECT_EQ(engine::Time::FrameCount(), 2);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f);
  EXPECT_NEAR(engine::Time::TimeSinceStart(), 0.15, 1e-9);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.1, 1e-9);
  // The difference leaves out whatever the first frame ran; 0.1 / 0.02 gives 5.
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
  // Added before the other phases' hooks on purpose: the phase decides the order, not the order of
  // adding.
  app.AddHook(engine::App::Phase::Render, [&] { order.push_back("render"); });
  const auto tween = app.AddHook(engine::App::Phase::Tweens, [&] { order.push_back("tweens"); });
  app.AddHook(engine::App::Phase::Input, [&] {
    order.push_back("input");
    // Added while the Input phase is running, so it first runs in the next frame. That frame adds
    // another one, which again does not run yet.
    app.AddHook(engine::App::Phase::Input, [&] { order.push_back("late input"); });
  });
  app.Step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "tweens", "render"}));
  order.clear();
  app.RemoveHook(tween);
  app.Step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "late input", "render"}));
}

TEST(AppTest, ALongFrameRunsAtMostACappedFrameOfFixedSteps) {
  engine::App app;
  auto* counter = app.GetWorld().CreateRoot("c")->AddComponent<FixedCounter>();
  app.Step(0.01);
  app.Step(60);  // an idle window's first frame after a minute's sleep
  // Without a cap, a minute in 0.02 s steps would be about 3000 calls.
  EXPECT_LE(counter->fixedSteps, 14);
  EXPECT_NEAR(engine::Time::TimeSinceStart(), 60.01, 1e-9) << "game time still advances in full";
}

// Starts its routine from Start, so body can still be set after AddComponent, up to the next Step.
// Without a body it is just a component that waits for its Start.
class Waiter : public engine::Component {
 public:
  std::function<engine::Routine()> body;
  void Start() override {
    if (body)
      engine::StartRoutine(*this, body());
  }
};

// What keeps a window awake after a frame, and what lets it sleep until input.
TEST(AppTest, IdleWaitFollowsWhatStillMoves) {
  engine::App app;
  EXPECT_EQ(app.IdleWait(), engine::App::kNever);

  app.GetWorld().CreateRoot("late")->AddComponent<Waiter>();
  EXPECT_EQ(app.IdleWait(), 0) << "a component waits for its Start";
  app.Step(0.1);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever);

  bool busy = true;
  // The third argument is asked whether the hook still has work; while it says yes, the loop may
  // not sleep.
  const auto hook = app.AddHook(
      engine::App::Phase::Services, [] {}, [&] { return busy; });
  EXPECT_EQ(app.IdleWait(), 0);
  busy = false;
  EXPECT_EQ(app.IdleWait(), engine::App::kNever);
  // Busy again before the removal, so kNever below shows that a removed hook is no longer asked.
  busy = true;
  app.RemoveHook(hook);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever);

  float value = 0;
  engine::Tween& tween =
      engine::Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
  EXPECT_EQ(app.IdleWait(), 0) << "a playing tween";
  tween.Pause();
  EXPECT_EQ(app.IdleWait(), engine::App::kNever) << "a paused tween moves nothing";
  tween.Kill();

  engine::Assets::LoadTextAsync("settings", [](const std::optional<std::string>&) {});
  EXPECT_EQ(app.IdleWait(), 0) << "a load in flight";
  // The load is over after one frame, and the loop may sleep again.
  app.Step(0.1);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever);
}

TEST(AppTest, FrameRequestsStandUntilTheirTimeComes) {
  engine::App app;
  app.RequestFrameAfter(2);
  app.RequestFrameAfter(5);
  // The nearest request sets the wait; after 1.5 s of it, 0.5 s is left.
  EXPECT_DOUBLE_EQ(app.IdleWait(), 2);
  app.Step(1.5);
  EXPECT_DOUBLE_EQ(app.IdleWait(), 0.5);
  app.Step(0.5);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever) << "one frame answers every request due by then";

  engine::Time::SetTimeScale(2);
  app.RequestFrameAfterGameTime(3);
  // The wait is in real seconds: 3 game seconds / 2 = 1.5.
  EXPECT_DOUBLE_EQ(app.IdleWait(), 1.5) << "game seconds at twice the speed";
  app.Step(1.5);
  engine::Time::SetTimeScale(0);
  app.RequestFrameAfterGameTime(3);
  EXPECT_EQ(app.IdleWait(), engine::App::kNever) << "frozen game time never comes";

  app.RequestFrame();
  EXPECT_EQ(app.IdleWait(), 0);
  app.Quit();
  EXPECT_EQ(app.IdleWait(), 0) << "a quitting app ends its loop at once";
}

TEST(AppTest, RoutinesWakeTheLoopWhenTheirWaitEnds) {
  struct Case {
    const char* name;
    std::function<engine::Routine()> body;
    // The waits count in full from the starting frame, so its 0.1 s is not taken off. A condition
    // gives 0 because it has to be tried again each frame.
    double wait;  // after the frame that starts it
  };
  const std::vector<Case> cases = {
      {"game seconds", []() -> engine::Routine { co_await engine::WaitSeconds(3); }, 3},
      {"real seconds", []() -> engine::Routine { co_await engine::WaitRealSeconds(1.5); }, 1.5},
      {"next frame", []() -> engine::Routine { co_await engine::NextFrame(); }, 0},
      {"condition", []() -> engine::Routine { co_await engine::WaitUntil([] { return false; }); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::App app;
    app.GetWorld().CreateRoot("r")->AddComponent<Waiter>()->body = c.body;
    app.Step(0.1);
    EXPECT_NEAR(app.IdleWait(), c.wait, 1e-9);
  }
}

}  // namespace

// Listens to the full screen for as long as it lives, as the game's start-up component does.
class FullscreenListener : public engine::Component {
 public:
  explicit FullscreenListener(std::vector<bool>* heard) : heard_(heard) {}
  void OnCreate() override {
    id_ =
        engine::App::Current()->FullscreenChanged().Add([this](bool on) { heard_->push_back(on); });
  }
  // Needs the app to be current while its world is torn down, as the handler holds this
  // component's pointer.
  void OnDestroy() override { engine::App::Current()->FullscreenChanged().Remove(id_); }

 private:
  std::vector<bool>* heard_;
  engine::EventList<bool>::Id id_ = 0;
};

TEST(AppTest, FullscreenChangesReachTheirHandlersUntilTheAppEnds) {
  // Declared outside the app's block, because the listener writes to it through a pointer.
  std::vector<bool> heard;
  {
    engine::App app;
    app.GetWorld().CreateRoot("listener")->AddComponent<FullscreenListener>(&heard);
    app.SetFullscreen(true);
    // Already full screen, so no handler is called.
    app.SetFullscreen(true);
    app.SetFullscreen(false);
    EXPECT_FALSE(app.Fullscreen());
  }  // the listener ends with the world and removes its handler from the app still alive
  EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "one call a change";
}
