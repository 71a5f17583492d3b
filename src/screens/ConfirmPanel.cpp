/*
 * Asks a question in a reusable window and runs the caller's matching action. Init wires the
 * buttons and remembers the layout, Open fills in the texts and buttons for one question, and the
 * click methods take the answer. Enter goes through the confirm button's own click, so it follows
 * the same path as a tap.
 */
#include "screens/ConfirmPanel.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"

void ConfirmPanel::Init() {
  UIBase::Init();
  // Read before Open can move the button to the middle; later its x may be 0 and the template's
  // place would be lost.
  if (const engine::Button* sure = sureBtn.Get())
    sureX_ = sure->GetNode().AnchoredPosition().x;
  if (engine::Button* sure = sureBtn.Get())
    sure->onClick.Add([this] { OnSureClick(); });
  if (engine::Button* cancel = cancleBtn.Get())
    cancel->onClick.Add([this] { OnCancelClick(); });
}

void ConfirmPanel::Open(const std::any& _data) {
  UIBase::Open(_data);
  // The pointer form of any_cast gives nullptr for another type or an empty value instead of
  // throwing.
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
    // With a template x of 120, a notice puts the button at 0 and the next two-button question
    // puts it back at 120; y is kept.
    sure->GetNode().SetAnchoredPosition({data.onlySure ? 0.0f : sureX_, at.y});
  }
}

void ConfirmPanel::OnSureClick() {
  // One answer an opening: clicks or Enters while the window shrinks away do nothing more.
  const std::function<void()> action = std::exchange(data.sureAction, {});
  // The other answer is dropped too, so a cancel after a confirm finds nothing to run.
  data.cancelAction = {};
  // Hidden before the action runs, so an action that opens this window again is not undone by it.
  // The action is a local by then, so a new ConfirmData cannot destroy it while it runs.
  Hide();
  if (action)
    action();
}

void ConfirmPanel::OnSubmit() {
  if (engine::Button* sure = sureBtn.Get(); sure != nullptr && sure->IsTappable())
    sure->Click();
}

void ConfirmPanel::OnCancelClick() {
  const std::function<void()> action = std::exchange(data.cancelAction, {});
  // Mirrors OnSureClick: whichever button comes first empties both actions.
  data.sureAction = {};
  Hide();
  if (action)
    action();
}

void ConfirmPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<ConfirmPanel>(registry, "ConfirmPanel")
      .Field("title", &ConfirmPanel::title)
      .Field("detail", &ConfirmPanel::detail)
      .Field("sureBtn", &ConfirmPanel::sureBtn)
      .Field("cancleBtn", &ConfirmPanel::cancleBtn);
}
