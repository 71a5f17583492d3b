/*
 * Checks that a scene is loaded across frames while the current one stays in place, and that a
 * failed load leaves it there. SceneLoad::Start returns a handle, and stepping the app moves the
 * load on: read the file, build one root a frame, then swap the scenes in a further frame. One
 * load may run at a time; a second Start gives back a handle that has already failed.
 */
#include "engine/template/SceneLoad.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/template/Template.h"
#include "support/AssetsFolder.h"

namespace {

using engine::LogLevel;

constexpr size_t kDeep = 1000000;

class SceneLoadTest : public testing::Test {
 protected:
  SceneLoadTest() {
    assets_.Write("Scenes/Three.json",
                  R"({"roots": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    assets_.Write("Scenes/Bad.json", R"({"roots": [{"name": "A"}, {"nom": "B"}]})");
    assets_.Write("Scenes/Deep.json",
                  R"({"roots": )" + std::string(kDeep, '[') + std::string(kDeep, ']') + "}");
    app_.GetWorld().CreateRoot("Old");
  }
  ~SceneLoadTest() override {
    // Runs before app_ and assets_ are destroyed, and keeps templates cached from this folder from
    // reaching later tests.
    engine::Template::ClearCache();
  }

  test::AssetsFolder assets_;
  engine::App app_;
};

TEST_F(SceneLoadTest, ProgressRisesToNineTenthsWhileTheOldSceneLivesThenTheNewSceneIsLive) {
  const auto load = engine::SceneLoad::Start(app_.GetWorld(), "Three");
  EXPECT_TRUE(engine::SceneLoad::Busy());
  std::vector<float> seen;
  // The limit of 20 ends the loop if the load stalls. Reading and three roots make four steps
  // sharing 0.9, so each adds 0.9 / 4 = 0.225; the swap takes a fifth frame.
  while (!load->IsDone() && seen.size() < 20) {
    seen.push_back(load->Progress());
    ASSERT_EQ(app_.GetWorld().Root(0)->Name(), "Old") << "the old scene plays on";
    app_.Step(0.016);
  }
  ASSERT_TRUE(load->IsDone());
  const std::vector<float> expected = {0.0f, 0.225f, 0.45f, 0.675f, 0.9f};
  ASSERT_EQ(seen.size(), expected.size()) << "read, then three roots one a frame";
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
  // Compared with ==, as EXPECT_FLOAT_EQ above would accept a value a few rounding steps away.
  EXPECT_EQ(seen.back(), 0.9f) << "exactly, for the one frame the built scene waits";
  EXPECT_EQ(load->Progress(), 1.0f);
  ASSERT_EQ(app_.GetWorld().RootCount(), 3u);
  EXPECT_EQ(app_.GetWorld().Root(2)->Name(), "C");
  EXPECT_EQ(engine::Template::ActiveSceneName(), "Three");
  EXPECT_FALSE(engine::SceneLoad::Busy());
}

TEST_F(SceneLoadTest, ASecondLoadAMissingSceneAndABadOneFailAndKeepTheCurrentScene) {
  engine::LogCapture log;
  const auto first = engine::SceneLoad::Start(app_.GetWorld(), "Three");
  const auto second = engine::SceneLoad::Start(app_.GetWorld(), "Three");
  EXPECT_TRUE(second->Failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "another scene load is under way"));
  for (int i = 0; i < 10 && !first->IsDone(); ++i)
    app_.Step(0.016);
  EXPECT_TRUE(first->IsDone()) << "the first one is untouched";

  // A missing scene has failed by the time Start returns, without a step; a malformed one may take
  // some frames to fail, hence the bounded loops below.
  EXPECT_TRUE(engine::SceneLoad::Start(app_.GetWorld(), "Nowhere")->Failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scene Nowhere: no such scene"));

  const auto bad = engine::SceneLoad::Start(app_.GetWorld(), "Bad");
  for (int i = 0; i < 10 && !bad->Failed(); ++i)
    app_.Step(0.016);
  EXPECT_TRUE(bad->Failed());
  EXPECT_FALSE(bad->IsDone());
  // Root A of the bad scene is valid by itself, but it must not appear: a load brings in all its
  // roots or none.
  EXPECT_EQ(app_.GetWorld().RootCount(), 3u) << "the scene of the first load stays";

  const auto deep = engine::SceneLoad::Start(app_.GetWorld(), "Deep");
  for (int i = 0; i < 10 && !deep->Failed(); ++i)
    app_.Step(0.016);
  EXPECT_TRUE(deep->Failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "it nests deeper than"));
  EXPECT_EQ(app_.GetWorld().RootCount(), 3u);
  EXPECT_EQ(engine::Template::ActiveSceneName(), "Three");
  EXPECT_FALSE(engine::SceneLoad::Busy());
}

}  // namespace
