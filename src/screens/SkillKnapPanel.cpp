#include "screens/SkillKnapPanel.h"

#include "board/GamePanel.h"
#include "player/DataMgr.h"

void SkillKnapPanel::OnDisable() {
  if (GamePanel* panel = GamePanel::Instance())
    panel->Board().isKnabSkilling = false;
  DataMgr& data = DataMgr::Instance();
  data.SetUsedSkillCount(data.UsedSkillCount() + 1);
}
