#include "player/GameMgr.h"

#include "engine/loop/App.h"
#include "player/DataMgr.h"

void GameMgr::OnApplicationPause(bool paused) {
  if (paused)
    SaveOnExit();
}

void GameMgr::OnApplicationQuit() {
  SaveOnExit();
  // The quit save is the last one: if it failed, the run must not end as a success.
  if (const std::string& error = DataMgr::Instance().LastSaveError(); !error.empty()) {
    if (engine::App* app = engine::App::Current())
      app->Fail("GameMgr: quitting, and " + error);
  }
}

void GameMgr::SaveOnExit() {
  DataMgr& data = DataMgr::Instance();
  data.playerInfo.lastExitDateTime = DateTime::Now();
  data.SaveUserInfo();
}
