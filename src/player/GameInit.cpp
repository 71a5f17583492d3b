#include "player/GameInit.h"

#include "core/BehaviourSingleton.h"
#include "engine/object/World.h"
#include "player/DataMgr.h"
#include "player/GameMgr.h"

void GameInit::OnCreate() {
  instance = this;
  GetNode().GetWorld()->KeepAcrossScenes(GetNode());
  BehaviourSingletonBase::SetStartupNode(&GetNode());
  InitMgr();
}

void GameInit::InitMgr() {
  DataMgr::Create();
  GameMgr::Create();
}
