/*
 * Shows the claimable and in-progress achievements and pays out the ones tapped. OnCreate finds
 * the template's nodes, Open resets the shown balance and builds the lists through Show, and a tap
 * on a claimable row runs Claim, which pays and calls Show again. Between claims LateUpdate keeps
 * the balance label in step. The profile's gold is the true amount, while shownGold_ is only the
 * figure on screen and may trail it as coins fly.
 */
#include "screens/AchivePanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "player/DataMgr.h"
#include "res/Lang.h"
#include "screens/AchiveMgr.h"
#include "screens/RewardShowUI.h"
#include "ui/UIUtils.h"
#include "widgets/ScriptFacade.h"

void AchivePanel::OnCreate() {
  Ts_GetGrid = ScriptFacade::GetChild(this, "CanGetBg/CanGetMask/Ts_GetGrid", true);
  Ts_GetItem = ScriptFacade::GetChild(this, "CanGetBg/CanGetMask/Ts_GetItem", false);
  Ts_GetNone = ScriptFacade::GetChild(this, "CanGetBg/CanGetMask/Ts_GetNone", true);
  Ts_DoingGrid = ScriptFacade::GetChild(this, "DoingBg/DoingMask/Ts_DoingGrid", true);
  Ts_DoingItem = ScriptFacade::GetChild(this, "DoingBg/DoingMask/Ts_DoingItem", false);
  Ts_DoingNone = ScriptFacade::GetChild(this, "DoingBg/DoingMask/Ts_DoingNone", true);
  if (engine::Node* close = ScriptFacade::GetChild(this, "Btn_Close", true))
    Btn_Close = close->GetComponent<engine::Button>();
  ScriptFacade::AddButtonListener(Btn_Close.Get(), [this] { Close(); });
  if (engine::Node* balance = ScriptFacade::GetChild(this, "CanGetBg/Balance", true)) {
    balanceIcon = balance->Find("Icon");
    if (engine::Node* text = balance->Find("Text"))
      balanceText = text->GetComponent<engine::Label>();
  }
}

// The last shown figure is passed back in, so the popup can work out the next one from it. With no
// popup there is no coin to wait for and the label follows the profile directly.
void AchivePanel::LateUpdate() {
  const int gold = DataMgr::Instance().playerInfo.gold;
  const RewardShowUI* popup = RewardShowUI::Instance();
  shownGold_ = popup != nullptr ? popup->GoldToShow(gold, shownGold_) : gold;
  engine::Label* label = balanceText.Get();
  const std::string text = std::to_string(shownGold_);
  // The label is written only when its text differs, since this runs every frame.
  if (label != nullptr && label->Text() != text)
    label->SetText(text);
}

void AchivePanel::Open(const std::any& data) {
  UIBase::Open(data);
  // Starts from the real balance, so that a figure left from an earlier opening is not carried
  // into GoldToShow. The direct LateUpdate call below then fills the label at once instead of at
  // the next frame step.
  shownGold_ = DataMgr::Instance().playerInfo.gold;
  Show();
  LateUpdate();
}

void AchivePanel::Show() {
  std::vector<const achievementEntity*> canGetList, doingList;
  AchiveMgr::Instance().GetCanGetAndDoingList(&canGetList, &doingList);
  engine::Node* getGrid = Ts_GetGrid.Get();
  engine::Node* doingGrid = Ts_DoingGrid.Get();
  // All six nodes are checked before any is changed, so an incomplete template leaves both lists
  // as they were.
  if (getGrid == nullptr || doingGrid == nullptr || !Ts_GetItem || !Ts_DoingItem || !Ts_GetNone ||
      !Ts_DoingNone) {
    engine::Log::Error("AchivePanel: the template lacks a list node");
    return;
  }
  // Each grid and its "none" node are switched as opposites, so exactly one of the two is active
  // per list.
  getGrid->SetActive(!canGetList.empty());
  Ts_GetNone->SetActive(canGetList.empty());
  doingGrid->SetActive(!doingList.empty());
  Ts_DoingNone->SetActive(doingList.empty());
  Fill(*getGrid, *Ts_GetItem, canGetList, true);
  Fill(*doingGrid, *Ts_DoingItem, doingList, false);
}

void AchivePanel::Fill(engine::Node& grid, const engine::Node& item,
                       const std::vector<const achievementEntity*>& list, bool claimable) {
  for (size_t i = 0; i < list.size(); ++i) {
    engine::Node* row = UIUtils::Instantiate(grid, item, static_cast<int>(i));
    if (row == nullptr)
      return;
    const achievementEntity& entity = *list[i];
    ScriptFacade::SetText(row, "Condition/TextCondition", AchiveMgr::ConditionText(entity));
    ScriptFacade::SetText(row, "Get/TextGet", Lang::Number(entity.Reward));
    if (claimable) {
      // The listener outlives this call, so it keeps the id and a handle instead of the entity and
      // row pointers. Claim looks the entity up again and tests the handle before using it.
      const int id = entity.Id;
      ScriptFacade::AddButtonListener(
          row, [this, id, at = engine::Handle<engine::Node>(row)] { Claim(id, at); });
    } else {
      ScriptFacade::SetText(row, "Progress", AchiveMgr::ProgressText(entity));
    }
  }
  // Rows are matched by index: if a claim shortens the list from 5 to 4, rows 0 to 3 are refilled
  // and row 4 is hidden.
  UIUtils::HideChild(grid, static_cast<int>(list.size()));
}

void AchivePanel::Claim(int id, const engine::Handle<engine::Node>& row) {
  const achievementData* table = achievementData::Instance();
  const achievementEntity* entity = table != nullptr ? table->Get(id) : nullptr;
  if (entity == nullptr)
    return;
  std::vector<int>& got = DataMgr::Instance().playerInfo.gotAchiveIds;
  // Keeps each id in the list once. Recording it here, before the closing Show, is what takes the
  // row out of the claimable list.
  if (std::find(got.begin(), got.end(), id) == got.end())
    got.push_back(id);
  // The coin first, then the credit: the balances count the coin as still to land.
  engine::Node* coin = row ? row->Find("Get/Icon") : nullptr;
  if (RewardShowUI* reward = RewardShowUI::Instance()) {
    // The coin needs both ends of its flight. If the row's icon or the balance icon is gone, the
    // reward is shown from the window's node instead.
    if (engine::Node* to = balanceIcon.Get(); to != nullptr && coin != nullptr)
      reward->showFlyIcon(RewardType::Gold, entity->Reward, *coin, *to);
    else
      reward->showFlyReward(RewardType::Gold, entity->Reward, GetNode(), false);
  }
  // Outside the popup branch, so the gold is paid even when there is nothing to animate it.
  DataMgr::Instance().AddGold(entity->Reward);
  // Comes last because the rebuild can refill or hide the row whose icon the coin starts from.
  // Show leaves shownGold_ alone, so the balance goes on counting from where it was.
  Show();
}

void AchivePanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<AchivePanel>(registry, "AchivePanel");
}
