#pragma once

#include "core/BehaviourSingleton.h"

// The application lifecycle: a pause or a quit stamps the profile's lastExitDateTime and saves
// it; resuming changes nothing. A quit whose save fails fails the run (App::Fail).
class GameMgr : public BehaviourSingleton<GameMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<GameMgr> Game::*kInGame = &Game::lifecycle;

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void SaveOnExit();
};
