/*
 * Checks that a singleton belongs to the game of the current context: it is made at first use,
 * dropped when that game ends, and separate in each context.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/app/Context.h"
#include "engine/loop/App.h"
#include "ui/SceneMgr.h"

namespace {

TEST(SingletonTest, OnePerGameMadeAtFirstUseAndNewWithANewGame) {
  engine::App app;
  // Has to come first, since Instance() and Game::Current() both create the game.
  EXPECT_EQ(Game::Existing(), nullptr) << "no game before one is asked for";
  SceneMgr& first = SceneMgr::Instance();
  EXPECT_EQ(&SceneMgr::Instance(), &first);
  EXPECT_EQ(Game::Current().scenes.Get(), &first);

  app.GetContext().EndApplication();
  EXPECT_EQ(Game::Existing(), nullptr);
  EXPECT_EQ(Game::Current().scenes.Get(), nullptr) << "a new game starts without managers";
}

TEST(SingletonTest, NoGameReachesAnotherContextsManagers) {
  engine::Context one;
  engine::Context two;
  engine::Context::SetCurrent(&one);
  SceneMgr* inOne = &SceneMgr::Instance();
  Game* gameOne = &Game::Current();
  engine::Context::SetCurrent(&two);
  EXPECT_EQ(Game::Existing(), nullptr);
  EXPECT_NE(&SceneMgr::Instance(), inOne);
  EXPECT_NE(&Game::Current(), gameOne);
  engine::Context::SetCurrent(&one);
  EXPECT_EQ(&SceneMgr::Instance(), inOne);
  // Both contexts are locals, so the current pointer is cleared before they are destroyed.
  engine::Context::SetCurrent(nullptr);
}

}  // namespace
