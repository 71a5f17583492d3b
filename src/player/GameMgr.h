#pragma once

#include "core/BehaviourSingleton.h"

// The application lifecycle: a pause or a quit stamps the profile's lastExitDateTime and saves
// it; resuming changes nothing. A quit whose save fails fails the run (App::Fail).
class GameMgr : public BehaviourSingleton<GameMgr> {
 public:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void SaveOnExit();
};
