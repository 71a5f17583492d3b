#include "screens/SkillKnapPanel.h"

#include "board/GamePanel.h"
#include "player/DataMgr.h"
#include "util/ScriptFacade.h"

void SkillKnapPanel::OnCreate() {
  ScriptFacade::AddButtonListener(this, "Btn_Close", [this] { Close(); });
}

void SkillKnapPanel::OnDisable() {
  if (GamePanel* panel = GamePanel::Instance())
    panel->Board().isKnabSkilling = false;
  DataMgr& data = DataMgr::Instance();
  data.SetUsedSkillCount(data.UsedSkillCount() + 1);
}
