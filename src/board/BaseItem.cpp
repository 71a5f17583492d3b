#include "board/BaseItem.h"

#include "board/CellItem.h"
#include "board/ItemTaps.h"
#include "engine/ui/Button.h"
#include "screens/GamePanel.h"

void BaseItem::OnCreate() {
  if (auto* button = GetNode().GetComponent<engine::Button>())
    button->onClick.Add([this] {
      if (GamePanel* panel = GamePanel::Instance())
        panel->OnTileClicked(*this);
      OnButtonClick();
    });
}

void BaseItem::Show(const ItemInfo& info) {
  detailType = info.itemDetailType;
  x = info.x;
  y = info.y;
  SetPosByXY(x, y);
}

void BaseItem::OnButtonClick() {
  if (GamePanel* panel = GamePanel::Instance())
    BaseItemTap::OnButtonClick(panel->Board());
}

bool BaseItem::IsSkilling() {
  GamePanel* panel = GamePanel::Instance();
  return panel != nullptr && cell_ != nullptr && BaseItemTap::IsSkilling(panel->Board(), *cell_);
}

void BaseItem::EnterPool() {
  if (GamePanel* panel = GamePanel::Instance(); panel != nullptr && cell_ != nullptr)
    panel->Board().EnterPool(*cell_);
}

void BaseItem::SetPosByXY(int column, int row) {
  engine::Node* node = rectTran ? rectTran.Get() : &GetNode();
  if (GamePanel* panel = GamePanel::Instance())
    node->SetAnchoredPosition(panel->GetPos(column, row));
}

void BaseItem::SetPos(int column, int row) {
  if (GamePanel* panel = GamePanel::Instance(); panel != nullptr && cell_ != nullptr)
    panel->Board().SetItemPos(*cell_, column, row);
}

void BaseItem::Show(int value) {
  if (GamePanel* panel = GamePanel::Instance(); panel != nullptr && cell_ != nullptr)
    panel->Board().ShowItem(*cell_, value);
}

void BaseItem::SyncCell() {
  if (cell_ == nullptr)
    return;
  x = cell_->x;
  y = cell_->y;
  SetPosByXY(x, y);
}
