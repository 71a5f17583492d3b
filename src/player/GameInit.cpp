#include "player/GameInit.h"

#include <utility>

#include "core/BehaviourSingleton.h"
#include "engine/object/World.h"
#include "player/DataMgr.h"
#include "player/GameMgr.h"
#include "ui/UIMgr.h"

void GameInit::OnCreate() {
  instance = this;
  GetNode().GetWorld()->KeepAcrossScenes(GetNode());
  BehaviourSingletonBase::SetStartupNode(&GetNode());
  UIMgr::Instance().SetWindowRoot(panelParent.Get());
  InitMgr();
}

void GameInit::InitMgr() {
  DataMgr::Create();
  GameMgr::Create();
}

void GameInit::OnEnable() {
  if (std::exchange(windowsOpened_, true))
    return;
  UIMgr::Instance().Open(UIType::RewardShowUI);
  UIMgr::Instance().Open(UIType::GamePanel);
  UIMgr::Instance().Open(UIType::MainPanel);
}
