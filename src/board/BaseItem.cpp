#include "board/BaseItem.h"

#include "board/BoardModel.h"
#include "board/CellItem.h"
#include "board/ItemTaps.h"
#include "engine/ui/Button.h"

void BaseItem::OnCreate() {
  if (auto* button = GetNode().GetComponent<engine::Button>())
    button->onClick.Add([this] {
      if (board_ != nullptr && cell_ != nullptr)
        board_->Host().OnItemClicked(*cell_);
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
  if (board_ != nullptr)
    BaseItemTap::OnButtonClick(*board_);
}

bool BaseItem::IsSkilling() {
  return board_ != nullptr && cell_ != nullptr && BaseItemTap::IsSkilling(*board_, *cell_);
}

void BaseItem::EnterPool() {
  if (board_ != nullptr && cell_ != nullptr)
    board_->EnterPool(*cell_);
}

void BaseItem::SetPosByXY(int column, int row) {
  engine::Node* node = rectTran ? rectTran.Get() : &GetNode();
  if (board_ != nullptr)
    node->SetAnchoredPosition(board_->Host().GetPos(column, row));
}

void BaseItem::SetPos(int column, int row) {
  if (board_ != nullptr && cell_ != nullptr)
    board_->SetItemPos(*cell_, column, row);
}

void BaseItem::Show(int value) {
  if (board_ != nullptr && cell_ != nullptr)
    board_->ShowItem(*cell_, value);
}

void BaseItem::SyncCell() {
  if (cell_ == nullptr)
    return;
  x = cell_->x;
  y = cell_->y;
  SetPosByXY(x, y);
}
