/*
 * Turns pointer clicks into button handler calls and toggle flips, both only while the control is
 * active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable())
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*event*/) {
  Click();
}

bool Button::IsTappable() const {
  return IsActiveAndEnabled() && IsInteractable();
}

void Button::Describe(ComponentFacts& facts) const {
  facts.interactable = IsInteractable();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_)
    return;
  // The state and graphic change before the handlers run, so a handler that calls IsOn sees the
  // new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
  if (IsTappable())
    SetIsOn(!isOn_);
}

bool Toggle::IsTappable() const {
  return IsActiveAndEnabled() && IsInteractable();
}

void Toggle::Describe(ComponentFacts& facts) const {
  facts.interactable = IsInteractable();
  facts.on = isOn_;
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated here so that a graphic assigned after the state was set still comes to match it.
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.Get())
    mark->SetTint(glm::vec4(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f));
}

}  // namespace engine
