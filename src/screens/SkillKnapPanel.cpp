#include "screens/SkillKnapPanel.h"

#include "engine/template/ComponentRegistry.h"
#include "player/DataMgr.h"
#include "screens/GamePanel.h"
#include "widgets/ScriptFacade.h"

void SkillKnapPanel::OnCreate() {
  ScriptFacade::AddButtonListener(this, "Btn_Close", [this] { Close(); });
}

void SkillKnapPanel::OnDisable() {
  if (GamePanel* panel = GamePanel::Instance())
    panel->Board().EndSkill(BoardSkill::Knapsack);
  DataMgr::Instance().CountSkillUse();
}

void SkillKnapPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<SkillKnapPanel>(registry, "SkillKnapPanel");
}
