/*
 * Tracks the press and hover state of a pointer widget and turns it into a tint for its target
 * graphic. The pointer handlers only set flags; LateUpdate reads them together with IsInteractable
 * and applies the colour, so a change shows at the next update.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

const GroupFader* LiveFader(const Node& node) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    if (const auto* fader = dynamic_cast<const GroupFader*>(node.ComponentAt(i));
        fader != nullptr && fader->IsActiveAndEnabled())
      return fader;
  }
  return nullptr;
}

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable_ && GroupsAllowInteraction();
}

bool Selectable::GroupsAllowInteraction() const {
  const Node& own = GetNode();
  // The walk up the parents is repeated only when the node's group version differs from the one
  // stored with the last answer.
  if (groupsVersion_ == own.GroupVersion())
    return groupsAllow_;
  groupsVersion_ = own.GroupVersion();
  groupsAllow_ = true;
  for (const Node* node = &own; node != nullptr; node = node->Parent()) {
    const GroupFader* fader = LiveFader(*node);
    if (fader == nullptr)
      continue;
    // Tested before IgnoreParentGroups, so a fader that ignores its parents can still turn
    // interaction off itself.
    if (!fader->Interactable()) {
      groupsAllow_ = false;
      break;
    }
    if (fader->IgnoreParentGroups())
      break;
  }
  return groupsAllow_;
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
  // The disabled colour wins even while the widget is pressed.
  const glm::vec4 tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  graphic->SetTint(tint);
}

void Selectable::OnDisable() {
  // Drops the press and restores the normal tint, so the widget does not come back looking
  // pressed.
  pressed_ = false;
  hovered_ = false;
  if (Graphic* graphic = targetGraphic.Get())
    graphic->SetTint(normalColor);
}

}  // namespace engine
