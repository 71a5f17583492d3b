#include "player/GameMgr.h"

#include "player/DataMgr.h"

void GameMgr::OnApplicationPause(bool paused) {
  if (paused)
    SaveOnExit();
}

void GameMgr::OnApplicationQuit() {
  SaveOnExit();
}

void GameMgr::SaveOnExit() {
  DataMgr& data = DataMgr::Instance();
  data.playerInfo.lastExitDateTime = DateTime::Now();
  data.SaveUserInfo();
}
