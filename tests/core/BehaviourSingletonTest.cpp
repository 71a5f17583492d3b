/*
 * Checks the lifetime of a component that is reached like a global but lives on a scene node.
 * PoolishMgr journals each Init and counts its updates, so a test can tell a surviving instance
 * from a rebuilt one. The fixture supplies the host node, and the last test clears it to reach the
 * fallback parent.
 */
#include "core/BehaviourSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ManagerFixture.h"
#include "engine/log/Log.h"

namespace {

std::vector<std::string> g_journal;

class PoolishMgr : public BehaviourSingleton<PoolishMgr> {
 public:
  void Init() override {
    // Reading Instance inside Init gets this component instead of recursing.
    g_journal.push_back(std::string("Init on ") + GetNode().Name() +
                        (&Instance() == this ? " (self)" : " (other)"));
  }
  void Update() override { ++updates; }
  int updates = 0;
};

class BehaviourSingletonTest : public test::ManagerFixture {
 protected:
  // The journal outlives a test, so it is emptied here; otherwise the exact comparisons would also
  // see Inits from earlier tests.
  BehaviourSingletonTest() { g_journal.clear(); }
};

TEST_F(BehaviourSingletonTest, LivesOnANodeNamedAfterItsClassUnderTheStartupNode) {
  PoolishMgr::Create();
  PoolishMgr& mgr = PoolishMgr::Instance();
  EXPECT_EQ(&mgr.GetNode(), startup->Find("PoolishMgr"));
  EXPECT_EQ(startup->ChildCount(), 1u);
  EXPECT_EQ(g_journal, std::vector<std::string>{"Init on PoolishMgr (self)"});

  app.GetWorld().CreateRoot("SceneThing");
  app.GetWorld().ClearScene();
  Frames(2, 0.1);
  EXPECT_EQ(&PoolishMgr::Instance(), &mgr);
  EXPECT_EQ(mgr.updates, 2);
  EXPECT_EQ(g_journal.size(), 1u);
}

TEST_F(BehaviourSingletonTest, AdoptsTheComponentOnAnExistingNodeOfThatName) {
  // The component is placed by hand before Instance is first called, so Instance has to find it
  // rather than add a second child.
  PoolishMgr* made = startup->CreateChild("PoolishMgr")->AddComponent<PoolishMgr>();
  EXPECT_EQ(&PoolishMgr::Instance(), made);
  EXPECT_EQ(startup->ChildCount(), 1u);
  EXPECT_EQ(g_journal, std::vector<std::string>{"Init on PoolishMgr (self)"});
}

TEST_F(BehaviourSingletonTest, DestroyedHostNodeGivesANewInstanceWithANewInit) {
  engine::Node* first = &PoolishMgr::Instance().GetNode();
  engine::World::DestroyImmediate(first);
  EXPECT_EQ(PoolishMgr::Existing(), nullptr);
  PoolishMgr::Instance();
  EXPECT_EQ(startup->ChildCount(), 1u);
  EXPECT_EQ(g_journal.size(), 2u);
}

TEST(BehaviourSingletonFallbackTest, WithoutAStartupNodeManagersGoUnderAKeptRoot) {
  engine::App app;
  // No fixture runs here, so a start-up node set by an earlier test, whose app is gone, must be
  // cleared first.
  BehaviourSingletonBase::SetStartupNode(nullptr);
  engine::LogCapture log;
  PoolishMgr& mgr = PoolishMgr::Instance();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no start-up node"));
  ASSERT_NE(mgr.GetNode().Parent(), nullptr);
  EXPECT_EQ(mgr.GetNode().Parent()->Name(), "Managers");
  EXPECT_TRUE(app.GetWorld().IsKeptAcrossScenes(*mgr.GetNode().Parent()));
}

}  // namespace
