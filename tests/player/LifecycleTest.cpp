/*
 * Checks that leaving the app saves the profile with the time of the exit, and that the nodes
 * meant to last survive a change of scene. The profile tests move the pinned clock and compare the
 * file on disk; the node tests clear the scene and see what is left.
 */
#include <gtest/gtest.h>

#include "core/BehaviourSingleton.h"
#include "player/DontDestroy.h"
#include "player/GameInit.h"
#include "player/GameMgr.h"
#include "player/PlayerFixture.h"

namespace {

using LifecycleTest = test::PlayerFixture;

TEST_F(LifecycleTest, PauseAndQuitStampTheExitAndSave) {
  GameMgr::Create();
  // Stores a profile without an exit time first, so the time found below comes from the pause.
  DataMgr::Instance().SaveUserInfo();
  SetNow("2026-03-10T18:30:00");
  app.SetPaused(true);
  ASSERT_TRUE(StoredProfile().has_value());
  EXPECT_EQ(StoredProfile()->lastExitDateTime, DateTime::Now());

  const PlayerInfo atPause = *StoredProfile();
  SetNow("2026-03-10T18:45:00");
  app.SetPaused(false);
  // Resuming a quarter of an hour later neither saves nor stamps anything.
  EXPECT_EQ(StoredProfile(), atPause);
  EXPECT_EQ(DataMgr::Instance().playerInfo, atPause);

  DataMgr::Instance().AddGold(5);
  app.Quit();
  EXPECT_EQ(StoredProfile()->lastExitDateTime, DateTime::Now());
  EXPECT_EQ(StoredProfile()->gold, 5);
}

TEST_F(LifecycleTest, GameInitHostsTheManagersOnANodeKeptAcrossScenes) {
  engine::Node* root = app.GetWorld().CreateRoot("GameInit");
  auto* init = root->AddComponent<GameInit>();
  EXPECT_EQ(GameInit::Instance(), init);
  EXPECT_EQ(BehaviourSingletonBase::StartupNode(), root);
  ASSERT_NE(root->Find("GameMgr"), nullptr);
  EXPECT_EQ(&GameMgr::Instance().GetNode(), root->Find("GameMgr"));
  EXPECT_NE(root->Find("UpdateMgr"), nullptr) << "the minute save is registered";

  app.GetWorld().ClearScene();
  EXPECT_EQ(GameInit::Instance(), init);
}

TEST_F(LifecycleTest, DontDestroyKeepsTheTreeOfItsNode) {
  engine::Node* root = app.GetWorld().CreateRoot("Audio");
  // The component sits on a child, but the whole tree up to the root has to stay.
  root->CreateChild("Player")->AddComponent<DontDestroy>();
  engine::Node* other = app.GetWorld().CreateRoot("Scene");
  // Handles can be asked whether their node is gone; a plain pointer to a destroyed node could
  // not.
  const engine::Handle<engine::Node> kept(root);
  const engine::Handle<engine::Node> cleared(other);
  app.GetWorld().ClearScene();
  EXPECT_FALSE(kept.IsNone());
  EXPECT_TRUE(cleared.IsNone());
}

}  // namespace
