/*
 * Checks when a component manager is made, where its node hangs and what replaces it, with
 * CoroutineMgr as the example. The fixture gives the current game a kept start-up node as
 * managerHost; Instance() then makes or adopts the component under it, while Existing() only
 * looks. The last test uses a bare app with no host to reach the fallback.
 */
#include "core/BehaviourSingleton.h"

#include <gtest/gtest.h>

#include "core/CoroutineMgr.h"
#include "core/ManagerFixture.h"
#include "engine/log/Log.h"

namespace {

using BehaviourSingletonTest = test::ManagerFixture;

TEST_F(BehaviourSingletonTest, LivesOnANodeNamedAfterItsClassUnderTheStartupNode) {
  CoroutineMgr::Create();
  CoroutineMgr& mgr = CoroutineMgr::Instance();
  EXPECT_EQ(&mgr.GetNode(), startup->Find("CoroutineMgr"));
  EXPECT_EQ(startup->ChildCount(), 1u);

  app.GetWorld().CreateRoot("SceneThing");
  app.GetWorld().ClearScene();
  Frames(2, 0.1);
  EXPECT_EQ(&CoroutineMgr::Instance(), &mgr);
  EXPECT_EQ(startup->ChildCount(), 1u);
}

TEST_F(BehaviourSingletonTest, AdoptsTheComponentOnAnExistingNodeOfThatName) {
  // Adding the component does not register it with the game. Instance() later finds the node by
  // its name and adopts what is on it, so the child count stays 1.
  CoroutineMgr* made = startup->CreateChild("CoroutineMgr")->AddComponent<CoroutineMgr>();
  EXPECT_EQ(CoroutineMgr::Existing(), nullptr) << "not the game's until asked for";
  EXPECT_EQ(&CoroutineMgr::Instance(), made);
  EXPECT_EQ(startup->ChildCount(), 1u);
}

TEST_F(BehaviourSingletonTest, DestroyedHostNodeGivesANewInstance) {
  engine::Node* first = &CoroutineMgr::Instance().GetNode();
  engine::World::DestroyImmediate(first);
  EXPECT_EQ(CoroutineMgr::Existing(), nullptr);
  CoroutineMgr::Instance();
  EXPECT_EQ(startup->ChildCount(), 1u);
}

TEST_F(BehaviourSingletonTest, EachAppHasItsOwnManagers) {
  CoroutineMgr& mine = CoroutineMgr::Instance();
  {
    engine::App other;
    EXPECT_EQ(CoroutineMgr::Existing(), nullptr) << "the other app's game has none yet";
    // This app's game has no managerHost, so Instance() takes the fallback that warns; the capture
    // takes that warning.
    engine::LogCapture log;
    CoroutineMgr& theirs = CoroutineMgr::Instance();
    EXPECT_NE(&theirs, &mine);
    EXPECT_EQ(theirs.GetNode().GetWorld(), &other.GetWorld());
  }
  EXPECT_EQ(&CoroutineMgr::Instance(), &mine);
}

TEST_F(BehaviourSingletonTest, ANewGameInTheSameAppMakesManagersOfItsOwn) {
  // A handle, because the manager is destroyed below and a plain reference could not be tested
  // afterwards.
  const engine::Handle<CoroutineMgr> first = &CoroutineMgr::Instance();
  app.GetContext().EndApplication();
  EXPECT_FALSE(first) << "gone with its game";
  EXPECT_EQ(startup->ChildCount(), 0u);

  // managerHost belongs to the game, so the setting went with the ended one although the node
  // itself lives on.
  Game::Current().managerHost = startup;
  CoroutineMgr& next = CoroutineMgr::Instance();
  EXPECT_EQ(&next.GetNode(), startup->Find("CoroutineMgr"));
}

TEST(BehaviourSingletonFallbackTest, WithoutAStartupNodeManagersGoUnderAKeptRoot) {
  engine::App app;
  engine::LogCapture log;
  CoroutineMgr& mgr = CoroutineMgr::Instance();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no start-up node"));
  ASSERT_NE(mgr.GetNode().Parent(), nullptr);
  EXPECT_EQ(mgr.GetNode().Parent()->Name(), "Managers");
  EXPECT_TRUE(app.GetWorld().IsKeptAcrossScenes(*mgr.GetNode().Parent()));
}

}  // namespace
