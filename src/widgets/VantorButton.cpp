/*
 * Lets the base button handle a pointer event first, then invokes the matching press or release
 * list.
 */
#include "widgets/VantorButton.h"

void VantorButton::OnPointerDown(engine::PointerEventData& event) {
  Button::OnPointerDown(event);
  OnDown.Invoke();
}

void VantorButton::OnPointerUp(engine::PointerEventData& event) {
  Button::OnPointerUp(event);
  OnRelease.Invoke();
}
