/*
 * Keeps a widget's pointer state and shows it as a tint. The pointer handlers only set flags;
 * LateUpdate reads them together with IsInteractable and picks the colour, so a changed flag,
 * fader or colour needs no notice of its own.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable_)
    return false;
  for (const Node* node = &GetNode(); node != nullptr; node = node->Parent()) {
    const GroupFader* fader = node->GetComponent<GroupFader>();
    if (fader == nullptr || !fader->IsActiveAndEnabled())
      continue;
    // A fader's own refusal counts even when it ignores the groups above it, so this test comes
    // before the break.
    if (!fader->Interactable())
      return false;
    if (fader->IgnoreParentGroups())
      break;
  }
  return true;
}

void Selectable::OnPointerDown(PointerEventData& /*event*/) {
  pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*event*/) {
  pressed_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*event*/) {
  hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData& /*event*/) {
  hovered_ = false;
}

void Selectable::Start() {
  if (targetGraphic.IsNone())
    targetGraphic = GetNode().GetComponent<Graphic>();
  LateUpdate();
}

void Selectable::LateUpdate() {
  Graphic* graphic = targetGraphic.Get();
  if (graphic == nullptr)
    return;
  // Disabled wins over pressed.
  const glm::vec4 tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  graphic->SetTint(tint);
}

// The flags are dropped so that the widget does not come back looking pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  if (Graphic* graphic = targetGraphic.Get())
    graphic->SetTint(normalColor);
}

}  // namespace engine
