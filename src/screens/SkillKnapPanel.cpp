/*
 * Keeps the board link handed over at open and, when the window is disabled, ends the skill on
 * that board and counts one use.
 */
#include "screens/SkillKnapPanel.h"

#include "engine/template/ComponentRegistry.h"
#include "player/DataMgr.h"
#include "widgets/ScriptFacade.h"

void SkillKnapPanel::OnCreate() {
  ScriptFacade::AddButtonListener(this, "Btn_Close", [this] { Close(); });
}

void SkillKnapPanel::Open(const std::any& data) {
  UIBase::Open(data);
  const auto* link = std::any_cast<KnapBoardLink>(&data);
  // Data of another type stores a default link, so a board from an earlier opening is not kept.
  board_ = link != nullptr ? *link : KnapBoardLink{};
}

void SkillKnapPanel::OnDisable() {
  if (IKnapBoard* board = board_.Get())
    board->EndKnapsack();
  DataMgr::Instance().CountSkillUse();
}

void SkillKnapPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<SkillKnapPanel>(registry, "SkillKnapPanel");
}
