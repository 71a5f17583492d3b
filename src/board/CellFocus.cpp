/*
 * Relays focus changes to the bound ring; disabling counts as losing focus.
 */
#include "board/CellFocus.h"

void CellFocus::OnSelect() {
  if (FocusRing* ring = Ring())
    ring->ShowFocus(&GetNode());
}

void CellFocus::OnDeselect() {
  if (FocusRing* ring = Ring())
    ring->HideFocus(GetNode());
}

void CellFocus::OnDisable() {
  OnDeselect();
}
