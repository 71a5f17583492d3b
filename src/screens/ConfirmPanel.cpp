#include "screens/ConfirmPanel.h"

#include "engine/log/Log.h"

void ConfirmPanel::Init() {
  UIBase::Init();
  if (const engine::Button* sure = sureBtn.Get())
    sureX_ = sure->GetNode().AnchoredPosition().x;
  if (engine::Button* sure = sureBtn.Get())
    sure->onClick.Add([this] { OnSureClick(); });
  if (engine::Button* cancel = cancleBtn.Get())
    cancel->onClick.Add([this] { OnCancelClick(); });
}

void ConfirmPanel::Open(const std::any& _data) {
  UIBase::Open(_data);
  if (const auto* given = std::any_cast<ConfirmData>(&_data)) {
    data = *given;
  } else {
    engine::Log::Warning("ConfirmPanel: opened without a ConfirmData");
    data = ConfirmData{};
    data.onlySure = true;
  }
  if (engine::Label* label = title.Get())
    label->SetText(data.title);
  if (engine::Label* label = detail.Get())
    label->SetText(data.detail);
  if (engine::Button* cancel = cancleBtn.Get())
    cancel->GetNode().SetActive(!data.onlySure);
  // A lone confirm button sits in the middle.
  if (engine::Button* sure = sureBtn.Get()) {
    const glm::vec2 at = sure->GetNode().AnchoredPosition();
    sure->GetNode().SetAnchoredPosition({data.onlySure ? 0.0f : sureX_, at.y});
  }
}

void ConfirmPanel::OnSureClick() {
  Hide();
  if (data.sureAction)
    data.sureAction();
}

void ConfirmPanel::OnSubmit() {
  if (engine::Button* sure = sureBtn.Get(); sure != nullptr && sure->IsTappable())
    sure->Click();
}

void ConfirmPanel::OnCancelClick() {
  Hide();
  if (data.cancelAction)
    data.cancelAction();
}
