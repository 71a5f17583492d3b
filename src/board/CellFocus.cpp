#include "board/CellFocus.h"

#include "screens/GamePanel.h"

void CellFocus::OnSelect() {
  if (GamePanel* panel = GamePanel::Instance())
    panel->ShowFocus(&GetNode());
}

void CellFocus::OnDeselect() {
  if (GamePanel* panel = GamePanel::Instance())
    panel->HideFocus(GetNode());
}

void CellFocus::OnDisable() {
  OnDeselect();
}
