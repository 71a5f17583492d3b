/*
 * Drives SceneMgr through scene changes against small scene files written to a temporary assets
 * folder. The fixture puts scene A in the world and records the progress events; a test then asks
 * for a change and runs frames until the manager is idle. A change passes through the Loading
 * scene, so the current scene's name and the roots in the world are checked both during it and
 * after it. The failure cases check that the manager ends on a scene it can leave again.
 */
#include "ui/SceneMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/EventCenter.h"
#include "core/ManagerFixture.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/template/Template.h"
#include "support/AssetsFolder.h"

namespace {

using engine::LogLevel;

// Scenes A (one root), B (three roots), Loading and a broken one, over the start-up stand-in.
class SceneMgrTest : public test::ManagerFixture {
 protected:
  SceneMgrTest() {
    assets_.Write("Scenes/A.json", R"({"roots": [{"name": "RootA"}]})");
    assets_.Write("Scenes/B.json",
                  R"({"roots": [{"name": "RootB1"}, {"name": "RootB2"}, {"name": "RootB3"}]})");
    assets_.Write("Scenes/Loading.json", R"({"roots": [{"name": "LoadingRoot"}]})");
    // Well-formed JSON that differs in shape from the other scenes only by its "colour" entry;
    // loading it is expected to fail.
    assets_.Write("Scenes/Broken.json", R"({"roots": [{"name": "X", "colour": 1}]})");
    // Loaded before the listener is added, so progress holds only what the test's own changes
    // report.
    EXPECT_TRUE(engine::Template::LoadScene(app.GetWorld(), "A"));
    EventCenter::AddListener(EventCenterType::OnLoadingProgress,
                             EventListener(this, &SceneMgrTest::OnProgress));
  }
  // Emptied so that no template read from this test's folder is kept for a later test.
  ~SceneMgrTest() override { engine::Template::ClearCache(); }

  void OnProgress(float value) { progress.push_back(value); }
  // Stops after 60 frames, about 0.96 s, so a change that never ends fails the checks after it and
  // does not hang the test.
  void RunUntilIdle() {
    for (int i = 0; i < 60 && SceneMgr::Instance().IsLoading(); ++i)
      Frames(1, 0.016);
  }
  bool HasRoot(const std::string& name) { return app.GetWorld().Find(name) != nullptr; }

  test::AssetsFolder assets_;
  std::vector<float> progress;
};

TEST_F(SceneMgrTest, AChangeGoesThroughLoadingReportsRisingProgressEndingInOneAndGoesBack) {
  SceneMgr& scenes = SceneMgr::Instance();
  EXPECT_EQ(scenes.CurSceneName(), "A");
  scenes.LoadScene("A");
  EXPECT_FALSE(scenes.IsLoading()) << "the current scene is not loaded again";

  int called = 0;
  bool sawLoading = false;
  scenes.LoadScene("B", [&] { ++called; });
  EXPECT_EQ(scenes.CurSceneName(), "Loading");
  for (int i = 0; i < 60 && scenes.IsLoading(); ++i) {
    Frames(1, 0.016);
    // Looked up after each frame and remembered, because the Loading root is gone again once B is
    // in.
    sawLoading = sawLoading || HasRoot("LoadingRoot");
  }
  EXPECT_TRUE(sawLoading);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(scenes.CurSceneName(), "B");
  EXPECT_EQ(scenes.PreSceneName(), "A");
  EXPECT_TRUE(HasRoot("RootB3") && !HasRoot("RootA") && HasRoot("GameInit"));
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.back(), 1.0f);
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_LE(progress[i - 1], progress[i]) << i;
  // The last two reports are left out: with three reports only the first must be below 0.9.
  for (size_t i = 0; i + 2 < progress.size(); ++i)
    EXPECT_LT(progress[i], 0.9f) << "engine values below 0.9, then 1";

  // Cleared so that the closing 1 checked below comes from the way back.
  progress.clear();
  scenes.LoadPreScene();
  EXPECT_EQ(scenes.CurSceneName(), "Loading");
  RunUntilIdle();
  EXPECT_EQ(scenes.CurSceneName(), "A");
  EXPECT_TRUE(HasRoot("RootA"));
  EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneMgrTest, ASecondRequestDuringAChangeIsDropped) {
  int first = 0;
  int second = 0;
  SceneMgr::Instance().LoadScene("B", [&] { ++first; });
  Frames(1, 0.016);
  SceneMgr::Instance().LoadScene("Loading", [&] { ++second; });
  SceneMgr::Instance().LoadScene("A", [&] { ++second; });
  RunUntilIdle();
  // Five more frames give a request that was queued instead of dropped time to show itself.
  Frames(5, 0.016);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(SceneMgr::Instance().CurSceneName(), "B");
}

TEST_F(SceneMgrTest, AnUnknownOrBrokenSceneIsLoggedAndLeavesAUsableScene) {
  engine::LogCapture log;
  int called = 0;
  SceneMgr::Instance().LoadScene("Nowhere", [&] { ++called; });
  RunUntilIdle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the scene \"Nowhere\" could not be loaded"));
  EXPECT_FALSE(SceneMgr::Instance().IsLoading());
  EXPECT_EQ(SceneMgr::Instance().CurSceneName(), "A") << "the change never began";
  EXPECT_TRUE(progress.empty());

  // This file exists, so the change gets as far as Loading before it fails, unlike the one to
  // Nowhere.
  SceneMgr::Instance().LoadScene("Broken", [&] { ++called; });
  RunUntilIdle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the scene \"Broken\" could not be loaded"));
  EXPECT_EQ(SceneMgr::Instance().CurSceneName(), "A") << "back from Loading to where it was";
  EXPECT_TRUE(HasRoot("RootA"));
  EXPECT_EQ(called, 0);
  SceneMgr::Instance().LoadScene("B");
  RunUntilIdle();
  EXPECT_EQ(SceneMgr::Instance().CurSceneName(), "B") << "and later changes work";
}

}  // namespace
