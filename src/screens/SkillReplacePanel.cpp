/*
 * Offers new values for a tile and applies the one clicked. Open registers the window as the
 * board's item picker and hides the choices; ShowItems then remembers the tile and builds one
 * button per value, and Choose closes the window before it changes the tile. OnDisable ends the
 * skill on the linked board.
 */
#include "screens/SkillReplacePanel.h"

#include <string>
#include <vector>

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "player/DataMgr.h"
#include "res/GameSounds.h"
#include "ui/UIMgr.h"
#include "ui/UIUtils.h"
#include "widgets/ScriptFacade.h"

void SkillReplacePanel::OnCreate() {
  ScriptFacade::AddButtonListener(this, "Btn_Close", [this] { Close(); });
}

void SkillReplacePanel::Open(const std::any& data) {
  UIBase::Open(data);
  const auto* link = std::any_cast<ReplaceBoardLink>(&data);
  board_ = link != nullptr ? *link : ReplaceBoardLink{};
  if (IReplaceBoard* board = board_.Get())
    board->SetItemPicker(this, this);
  if (engine::Node* choices = parent.Get())
    choices->SetActive(false);
}

void SkillReplacePanel::ShowItems(BaseItem& baseItem) {
  engine::Node* choices = parent.Get();
  engine::Node* item = child.Get();
  if (choices == nullptr || item == nullptr)
    return;
  target_ = &baseItem;
  if (IReplaceBoard* board = board_.Get())
    board->MarkTile(&baseItem);
  choices->SetActive(true);
  // A tile of value 8 gets 2, 4, 16 and 32; a tile whose value is not in kChoices gets all five.
  std::vector<int> values;
  for (int value : kChoices) {
    if (value != baseItem.Id())
      values.push_back(value);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    engine::Node* choice = UIUtils::Instantiate(*choices, *item, static_cast<int>(i));
    if (choice == nullptr)
      return;
    const int value = values[i];
    if (engine::Image* image = choice->GetComponent<engine::Image>())
      UIUtils::SetSprite(*image, "bg_style1_" + std::to_string(value));
    engine::Button* button = choice->GetComponent<engine::Button>();
    // The button may still carry the listener of an earlier tile's choice; without the release one
    // click could choose two values.
    ScriptFacade::ReleaseListener(button);
    ScriptFacade::AddButtonListener(button, [this, value] { Choose(value); });
  }
  UIUtils::HideChild(*choices, static_cast<int>(values.size()));
}

void SkillReplacePanel::Choose(int value) {
  // The close may destroy this window, so the tile goes into a local handle first and no member is
  // read afterwards.
  const engine::Handle<BaseItem> target = target_;
  UIMgr::Instance().ClosePanel(UIType::SkillReplacePanel);
  if (BaseItem* item = target.Get()) {
    item->Show(value);
    GameSounds::Play(GameSounds::kSkill);
  }
}

void SkillReplacePanel::OnDisable() {
  if (IReplaceBoard* board = board_.Get())
    board->EndReplace();
  // A later disable without a new open then finds no board to end the skill on.
  board_ = {};
  DataMgr::Instance().CountSkillUse();
}

void SkillReplacePanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<SkillReplacePanel>(registry, "SkillReplacePanel")
      .Field("parent", &SkillReplacePanel::parent)
      .Field("child", &SkillReplacePanel::child);
}
