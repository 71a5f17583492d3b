/*
 * Checks the pool that hands out copies of named templates and takes them back for reuse. A copy
 * carries the name of its template, and that name leads UnSpawn back to the right sub-pool. A
 * returned node is switched off and parked under a holder node, where it waits its turn in
 * first-in, first-out order. The fixture writes the templates and the name table before a test
 * body makes its first Spawn.
 */
#include "res/PoolMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/log/Log.h"
#include "res/IReuse.h"
#include "res/ResFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

// Must match the text the pool logs for a second return of the same node.
constexpr const char* kTwice = "发生错误，已经在池子里面了！！！！";

// Records the pool's hooks and the node's activity at each one.
class ReuseRecorder : public engine::Component, public IReuse {
 public:
  void Spawn() override { Note("Spawn"); }
  void Unspawn() override { Note("Unspawn"); }
  std::vector<std::string> journal;

 private:
  // Notes the activity at the moment of the call, which shows whether a hook runs before or after
  // the node is switched.
  void Note(const std::string& hook) {
    journal.push_back(hook + (GetNode().ActiveSelf() ? " active" : " inactive"));
  }
};

class PoolMgrTest : public test::ResFixture {
 protected:
  PoolMgrTest() {
    WriteNameTable({{"NumberItem", "Prefab/NumberItem"}, {"RedPoint", "Prefab/RedPoint"}});
    // The template's own root name differs: copies still carry the template's name.
    WriteAsset("Prefab/NumberItem.json", R"({"name": "Tile", "position": [5, 6, 0]})");
    // Position, scale and rotation all differ from the defaults, so a reset on spawning can be
    // seen in each of them.
    WriteAsset("Prefab/RedPoint.json", R"({"name": "RedPoint", "rect": {"pos": [30, 40]},
                                           "scale": [2, 2, 2], "rotation": [0, 0, 45]})");
  }
  // Call this only after a Spawn of NumberItem: GetSubPool gives null for a name without a
  // sub-pool, and the result is dereferenced.
  const SubPool& Numbers() const { return *PoolMgr::Instance().GetSubPool("NumberItem"); }
};

TEST_F(PoolMgrTest, TheNodeReturnedFirstIsHandedOutFirst) {
  PoolMgr& pool = PoolMgr::Instance();
  Node* a = pool.Spawn("NumberItem");
  Node* b = pool.Spawn("NumberItem");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "NumberItem");
  EXPECT_EQ(a->Parent(), nullptr);

  // Returned in the opposite order to spawning, so b must come out first. A last-in, first-out
  // pool would hand out a.
  pool.UnSpawn(*b);
  pool.UnSpawn(*a);
  Node* holder = pool.GetNode().Find("NumberItemParent");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(b->Parent(), holder);
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(Numbers().IdleCount(), 2u);

  EXPECT_EQ(pool.Spawn("NumberItem"), b);
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_EQ(pool.Spawn("NumberItem"), a);
  EXPECT_EQ(holder->ChildCount(), 2u);  // reused nodes stay under the holder until attached
  EXPECT_EQ(Numbers().IdleCount(), 0u);
}

TEST_F(PoolMgrTest, AReturnedNodeKeepsItsWorldPlacement) {
  Node* board = app.GetWorld().CreateRoot("Board");
  board->SetLocalPosition({100, 200, 0});
  Node* tile = PoolMgr::Instance().Spawn("NumberItem", *board, false);
  EXPECT_EQ(tile->Parent(), board);
  // The false argument keeps the world placement, so the local position is (5, 6) minus the
  // board's (100, 200), which is (-95, -194).
  EXPECT_EQ(tile->LocalPosition(), glm::vec3(-95, -194, 0));  // spawned at (5, 6) in the world

  tile->SetLocalPosition({10, 0, 0});
  PoolMgr::Instance().UnSpawn(*tile);
  // The tile stood at 100 + 10 and 200 + 0 in the world. The comparison allows for rounding from
  // the change of parent.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(tile->WorldPosition(), glm::vec3(110, 200, 0), 1e-3f)));
}

TEST_F(PoolMgrTest, ReturningTwiceIsReportedAndChangesNothing) {
  PoolMgr& pool = PoolMgr::Instance();
  Node* a = pool.Spawn("NumberItem");
  pool.UnSpawn(*a);
  LogCapture log;
  pool.UnSpawn(*a);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, kTwice));
  EXPECT_EQ(Numbers().IdleCount(), 1u);
  EXPECT_EQ(pool.Spawn("NumberItem"), a);
  // Had the second return queued the node again, this Spawn would hand out a while it is already
  // in use.
  EXPECT_NE(pool.Spawn("NumberItem"), a);
}

TEST_F(PoolMgrTest, ANodeWhoseNameHasNoSubPoolIsNotTouched) {
  PoolMgr& pool = PoolMgr::Instance();
  Node* renamed = pool.Spawn("NumberItem");
  renamed->SetName("Renamed");
  Node* stranger = app.GetWorld().CreateRoot("Stranger");
  // One node came from the pool and lost its name, the other was never pooled; both must stay
  // active at the root.
  for (Node* node : {renamed, stranger}) {
    SCOPED_TRACE(node->Name());
    pool.UnSpawn(*node);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(node->Parent(), nullptr);
  }
  EXPECT_EQ(Numbers().IdleCount(), 0u);
}

TEST_F(PoolMgrTest, SpawnUnderAParentResetsTheLocalPlacement) {
  Node* button = app.GetWorld().CreateRoot("Btn_Close");
  button->SetRect({});
  button->SetLocalPosition({50, 60, 0});
  Node* badge = PoolMgr::Instance().Spawn("RedPoint", *button);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->Parent(), button);
  // Without the false argument the template's scale of 2, turn of 45 degrees and offset of (30,
  // 40) are all replaced. The glm::quat constructor takes w first, so this is the identity.
  EXPECT_EQ(badge->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(badge->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(badge->AnchoredPosition(), glm::vec2(0.0f));
}

TEST_F(PoolMgrTest, ReuseHooksRunOnEachHandOutAndReturn) {
  PoolMgr& pool = PoolMgr::Instance();
  Node* a = pool.Spawn("NumberItem");
  // Added after the first Spawn, so that one is not in the journal.
  auto* recorder = a->AddComponent<ReuseRecorder>();
  pool.UnSpawn(*a);
  pool.Spawn("NumberItem");
  // Both hooks see an active node: Unspawn runs before the node is switched off, Spawn after it is
  // switched on.
  EXPECT_EQ(recorder->journal, (std::vector<std::string>{"Unspawn active", "Spawn active"}));
}

TEST_F(PoolMgrTest, AnUnknownTemplateGivesNoNode) {
  LogCapture log;
  EXPECT_EQ(PoolMgr::Instance().Spawn("SphereItem"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有对应资源"));
  // A failed Spawn leaves no sub-pool behind.
  EXPECT_EQ(PoolMgr::Instance().GetSubPool("SphereItem"), nullptr);
}

}  // namespace
