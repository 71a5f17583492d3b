#include "screens/SkillKnapPanel.h"

#include "player/DataMgr.h"

void SkillKnapPanel::OnDisable() {
  DataMgr& data = DataMgr::Instance();
  data.SetUsedSkillCount(data.UsedSkillCount() + 1);
}
