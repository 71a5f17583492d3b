/*
 * Runs two apps in one process and checks that neither sees the other's state: clock, input,
 * tweens, store, folders, device id, random stream and registries. Static calls such as Time,
 * Input or Paths reach the app whose context is current. A new App makes its own context current
 * and starts from the setup of the one before it, which is current again when the app ends; Enter
 * switches between living apps. Calls on an App object, such as Step or Quit, work in that app's
 * own context whichever is current.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppFacts.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"
#include "engine/settings/Settings.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "support/TempDir.h"

namespace {

using engine::App;
using engine::Context;
using engine::Handle;
using engine::Node;

// Makes an app's context current for the calls that reach the running app.
void Enter(App& app) {
  // Nothing is put back afterwards, unlike with a CurrentContext scope; the next Enter or the end
  // of an app changes it.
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
  // 0.5 s at scale 2 is 1.0 s of game time, while the first app's three frames stay at 3 * 0.1 =
  // 0.3 s.
  EXPECT_NEAR(second.GetClock().time, 1.0, 1e-9) << "the time scale was the second app's";

  Enter(first);
  engine::Input::PushKey(engine::Key::Enter);
  Enter(second);
  EXPECT_TRUE(engine::Input::TakeQueuedKeys().empty());
  Enter(first);
  EXPECT_EQ(engine::Input::TakeQueuedKeys(), std::vector<engine::Key>{engine::Key::Enter});

  float moved = 0;
  // The first app is current, so it owns this tween and only its frames move the value.
  engine::Tweens::To<float>([&] { return moved; }, [&](const float& v) { moved = v; }, 1.0f, 1.0f);
  second.Step(0.5);
  EXPECT_FLOAT_EQ(moved, 0.0f) << "the tween belongs to the first app";
  first.Step(0.5);
  EXPECT_GT(moved, 0.0f);
}

// Notes which context is current when the host's callbacks reach it.
struct ContextProbe : engine::Component {
  // The parameter stays unnamed because the name would hide the member, and the assignment would
  // then set the parameter and leave the member null.
  void OnApplicationPause(bool /*paused*/) override { paused = Context::Current(); }
  void OnApplicationQuit() override { quit = Context::Current(); }
  Context* paused = nullptr;
  Context* quit = nullptr;
};

TEST(TwoAppsTest, PauseAndQuitReachAnAppsComponentsInItsOwnContext) {
  App first;
  ContextProbe* probe = first.GetWorld().CreateRoot("probe")->AddComponent<ContextProbe>();
  App second;
  first.SetPaused(true);
  first.Quit();
  EXPECT_EQ(probe->paused, &first.GetContext()) << "a pause save goes to the paused app's store";
  EXPECT_EQ(probe->quit, &first.GetContext());
  // The first app's context was current only during the callbacks.
  EXPECT_EQ(Context::Current(), &second.GetContext());
}

TEST(TwoAppsTest, EachAppOpensAStoreOfItsOwn) {
  // Read before either app exists; both apps start with this folder.
  const std::filesystem::path setup = engine::Paths::DataDir();
  // Declared before the apps, so the folders outlive the stores kept in them.
  test::TempDir firstData, secondData;
  {
    App first;
    App second;
    Enter(first);
    // The folder is set before this app first asks for its store, which then lies in it.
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
  test::TempDir firstData, secondData;
  // The id is the file's text without its line end, as the checks below show.
  test::WriteFile(firstData / "device-id", "first\n");
  test::WriteFile(secondData / "device-id", "second\n");
  App first;
  engine::Paths::SetDataDir(firstData.Path());
  Enter(first);
  EXPECT_EQ(engine::AppFacts::DeviceId(), "first");
  const engine::LocalClock::time_point pinned{std::chrono::hours(1000)};
  engine::AppFacts::PinNow(pinned);
  {
    // Made while the first app is current, so it starts with that app's data folder until the next
    // line. The pinned time does not come along.
    App second;
    engine::Paths::SetDataDir(secondData.Path());
    EXPECT_EQ(engine::AppFacts::DeviceId(), "second");
    EXPECT_NE(engine::AppFacts::Now(), pinned);
  }
  EXPECT_EQ(engine::AppFacts::DeviceId(), "first") << "read once, by the app";
  EXPECT_EQ(engine::AppFacts::Now(), pinned);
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
  // The inner app's end made the outer one current again without an Enter.
  EXPECT_EQ(App::Current(), &outer);
  EXPECT_EQ(engine::Time::FrameCount(), 1);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.25, 1e-9);
  // Goes on from the outer app's own 0.25 s to 0.5 s; the inner app's second is not in it.
  outer.Step(0.25);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.5, 1e-9);
}

TEST(TwoAppsTest, AHandleReadsOnlyTheObjectOfItsOwnWorld) {
  // Made first and outside the block, so that it outlives the app whose node the handle refers to.
  App second;
  Node* kept = second.GetWorld().CreateRoot("second");
  Handle<Node> gone;
  {
    App first;
    Node* node = first.GetWorld().CreateRoot("first");
    // Equal ids are what make the checks below count: a handle that knew only the id would find
    // the wrong world's node.
    EXPECT_EQ(node->Id(), kept->Id()) << "each world numbers its objects from the same start";
    gone = node;
    Enter(second);
    EXPECT_EQ(gone.Get(), node) << "read while the other app is current";
    EXPECT_EQ(Handle<Node>(kept).Get(), kept);
    EXPECT_FALSE(gone == Handle<Node>(kept));
    // Makes the first app current again before it is torn down at the end of the block.
    Enter(first);
  }
  EXPECT_EQ(gone.Get(), nullptr) << "its world is gone; the same slot of the other one lives";
  EXPECT_EQ(Handle<Node>(kept)->Name(), "second");
}

struct Marker : engine::Component {};

// What an app is made from is the current context's setup: the folders, the settings prefix, the
// random stream and the registries; what either changes afterwards stays its own.
TEST(TwoAppsTest, AnAppStartsFromTheSetupItIsMadeInAndKeepsItsOwnAfter) {
  Context setup;
  engine::CurrentContext current(setup);
  engine::Paths::SetDataDir("/setup/data");
  engine::Paths::SetAssetsDir("/setup/assets");
  engine::Settings::SetEnvironmentPrefix("SETUP_");
  engine::Random::Seed(5);
  engine::ComponentRegistry::Instance().Register<Marker>("Marker");
  int firstDraw = 0;
  {
    App first;
    EXPECT_EQ(engine::Paths::DataDir(), "/setup/data");
    EXPECT_EQ(engine::Paths::GeneratedAssetsDir(), "/setup/assets");
    EXPECT_EQ(engine::Settings::EnvironmentName("key"), "SETUP_KEY");
    EXPECT_NE(engine::ComponentRegistry::Instance().Create("Marker"), nullptr);
    // Drawn from a range of 2^30 values, so the second app is most unlikely to match it by chance.
    // The match shows that this draw did not advance the setup's own stream.
    firstDraw = engine::Random::Range(0, 1 << 30);
    engine::Paths::SetDataDir("/first/data");
    engine::Settings::SetEnvironmentPrefix("FIRST_");
    engine::ComponentRegistry::Instance().Register<Marker>("FirstsOwn");
  }
  EXPECT_EQ(engine::Paths::DataDir(), "/setup/data");
  EXPECT_EQ(engine::Settings::EnvironmentName("key"), "SETUP_KEY");
  // A name registered in an app goes neither back to the setup nor on to the next app.
  EXPECT_EQ(engine::ComponentRegistry::Instance().Create("FirstsOwn"), nullptr);
  App second;
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), firstDraw) << "the same stream as the first app";
  EXPECT_EQ(engine::ComponentRegistry::Instance().Create("FirstsOwn"), nullptr);
}

}  // namespace
