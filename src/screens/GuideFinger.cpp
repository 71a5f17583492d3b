#include "screens/GuideFinger.h"

#include "board/BaseItem.h"
#include "engine/ui/Button.h"
#include "screens/GamePanel.h"
#include "widgets/ScriptFacade.h"

GuideFinger::GuideFinger(GamePanel& panel) : panel_(panel) {}

void GuideFinger::Show() {
  engine::Button* button = panel_.fingerBtn.Get();
  if (button != nullptr)
    button->onClick.RemoveAll();
  if (!panel_.IsGuideLevel()) {
    ShowOrHide(false);
    return;
  }
  engine::Node* parent = panel_.fingerParent.Get();
  if (parent == nullptr)
    return;
  ShowOrHide(true);
  parent->SetParent(&panel_.GetNode());
  parent->SetAsLastSibling();
  if (BaseItem* item = panel_.GetBaseItem(GamePanel::kFingerX, GamePanel::kFingerY)) {
    const glm::vec3 at = item->GetNode().WorldPosition();
    if (engine::Node* hand = panel_.fingerTran.Get())
      hand->SetWorldPosition(at);
    if (button != nullptr)
      button->GetNode().SetWorldPosition(at);
  }
  if (button == nullptr)
    return;
  ScriptFacade::AddButtonListener(button, [this] {
    if (BaseItem* item = panel_.GetBaseItem(GamePanel::kFingerX, GamePanel::kFingerY)) {
      if (auto* tileButton = item->GetNode().GetComponent<engine::Button>())
        tileButton->Click();
    }
  });
}

void GuideFinger::ShowOrHide(bool isShow) {
  if (engine::Node* parent = panel_.fingerParent.Get())
    parent->SetActive(isShow);
}
