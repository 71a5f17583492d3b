/*
 * Lays a hand and a button over one fixed cell of a guide board and passes the button's clicks to
 * the tile there; Show has to run again for each new board.
 */
#include "screens/GuideFinger.h"

#include "board/BaseItem.h"
#include "engine/object/Component.h"
#include "engine/ui/Button.h"
#include "screens/BoardScreen.h"
#include "widgets/ScriptFacade.h"

GuideFinger::GuideFinger(IBoardScreen& screen) : screen_(screen) {}

void GuideFinger::Show() {
  engine::Button* button = screen_.FingerButton();
  // Done before the early returns, so a normal board keeps no old listener and repeated calls do
  // not stack clicks.
  if (button != nullptr)
    button->onClick.RemoveAll();
  if (!screen_.IsGuideLevel()) {
    ShowOrHide(false);
    return;
  }
  engine::Node* parent = screen_.FingerParent();
  if (parent == nullptr)
    return;
  ShowOrHide(true);
  parent->SetParent(&screen_.Screen().GetNode());
  parent->SetAsLastSibling();
  if (BaseItem* item = screen_.GetBaseItem(IBoardScreen::kFingerX, IBoardScreen::kFingerY)) {
    const glm::vec3 at = item->GetNode().WorldPosition();
    if (engine::Node* hand = screen_.FingerHand())
      hand->SetWorldPosition(at);
    if (button != nullptr)
      button->GetNode().SetWorldPosition(at);
  }
  if (button == nullptr)
    return;
  ScriptFacade::AddButtonListener(button, [this] {
    // Looked up at the click, since another tile may stand there by then.
    if (BaseItem* item = screen_.GetBaseItem(IBoardScreen::kFingerX, IBoardScreen::kFingerY)) {
      if (auto* tileButton = item->GetNode().GetComponent<engine::Button>())
        tileButton->Click();
    }
  });
}

void GuideFinger::ShowOrHide(bool isShow) {
  if (engine::Node* parent = screen_.FingerParent())
    parent->SetActive(isShow);
}
