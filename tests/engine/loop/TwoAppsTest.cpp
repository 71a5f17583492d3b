#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppFacts.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "support/TempDir.h"

namespace {

using engine::App;
using engine::Context;

// Makes an app's context current for the calls that reach the running app.
void Enter(App& app) {
  Context::SetCurrent(&app.GetContext());
}

TEST(TwoAppsTest, EachAppHasItsOwnClockInputAndTweens) {
  App first;
  App second;
  for (int i = 0; i < 3; ++i)
    first.Step(0.1);
  Enter(second);
  engine::Time::SetTimeScale(2);
  second.Step(0.5);
  EXPECT_EQ(first.GetClock().frameCount, 3);
  EXPECT_NEAR(first.GetClock().time, 0.3, 1e-9);
  EXPECT_EQ(second.GetClock().frameCount, 1);
  EXPECT_NEAR(second.GetClock().time, 1.0, 1e-9) << "the time scale was the second app's";

  Enter(first);
  engine::Input::PushKey(engine::Key::Enter);
  Enter(second);
  EXPECT_TRUE(engine::Input::TakeQueuedKeys().empty());
  Enter(first);
  EXPECT_EQ(engine::Input::TakeQueuedKeys(), std::vector<engine::Key>{engine::Key::Enter});

  float moved = 0;
  engine::Tweens::To<float>([&] { return moved; }, [&](const float& v) { moved = v; }, 1.0f, 1.0f);
  second.Step(0.5);
  EXPECT_FLOAT_EQ(moved, 0.0f) << "the tween belongs to the first app";
  first.Step(0.5);
  EXPECT_GT(moved, 0.0f);
}

TEST(TwoAppsTest, EachAppOpensAStoreOfItsOwn) {
  const std::filesystem::path setup = engine::Paths::DataDir();
  test::TempDir firstData, secondData;
  {
    App first;
    App second;
    Enter(first);
    engine::Paths::SetDataDir(firstData.Path());
    engine::Store::Main().Set("level", "3");
    Enter(second);
    EXPECT_EQ(engine::Paths::DataDir(), setup) << "each app keeps its own folders";
    engine::Paths::SetDataDir(secondData.Path());
    EXPECT_FALSE(engine::Store::Main().Has("level"));
    engine::Store::Main().Set("level", "7");
    Enter(first);
    EXPECT_EQ(engine::Store::Main().Get("level"), "3");
    EXPECT_EQ(engine::Store::Main().File().parent_path(), firstData.Path());
  }
  {
    App next;
    EXPECT_EQ(engine::Store::Main().File().parent_path(), setup)
        << "a new app opens the store anew, in the data folder of its setup";
  }
}

TEST(TwoAppsTest, EachAppReadsTheDeviceIdOfItsDataFolderAndPinsItsOwnNow) {
  const std::filesystem::path saved = engine::Paths::DataDir();
  test::TempDir firstData, secondData;
  test::WriteFile(firstData / "device-id", "first\n");
  test::WriteFile(secondData / "device-id", "second\n");
  App first;
  engine::Paths::SetDataDir(firstData.Path());
  Enter(first);
  EXPECT_EQ(engine::AppFacts::DeviceId(), "first");
  const engine::LocalClock::time_point pinned{std::chrono::hours(1000)};
  engine::AppFacts::PinNow(pinned);
  {
    App second;
    engine::Paths::SetDataDir(secondData.Path());
    EXPECT_EQ(engine::AppFacts::DeviceId(), "second");
    EXPECT_NE(engine::AppFacts::Now(), pinned);
  }
  EXPECT_EQ(engine::AppFacts::DeviceId(), "first") << "read once, by the app";
  EXPECT_EQ(engine::AppFacts::Now(), pinned);
  engine::Paths::SetDataDir(saved);
}

TEST(TwoAppsTest, AnAppMadeAndEndedInsideAnotherLeavesItsClockAlone) {
  App outer;
  outer.Step(0.25);
  {
    App inner;
    inner.Step(1);
    EXPECT_EQ(engine::Time::FrameCount(), 1);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 1.0, 1e-9);
  }
  EXPECT_EQ(App::Current(), &outer);
  EXPECT_EQ(engine::Time::FrameCount(), 1);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.25, 1e-9);
  outer.Step(0.25);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.5, 1e-9);
}

}  // namespace
