/*
 * Keeps a tile's view in step with its cell in the board model. Taps and changes go out to the
 * bound board, and the result comes back through SyncCell or Show, which place the node where the
 * board's host says. Shake and Pop share one feedback handle, so starting either first ends the
 * other.
 */
#include "board/BaseItem.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "board/BoardModel.h"
#include "board/CellItem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void BaseItem::OnCreate() {
  // A node without a Button gives a tile that takes no clicks.
  if (auto* button = GetNode().GetComponent<engine::Button>())
    button->onClick.Add([this] { OnButtonClick(); });
}

void BaseItem::Show(const ItemInfo& info) {
  detailType = info.itemDetailType;
  x = info.x;
  y = info.y;
  SetPosByXY(x, y);
}

void BaseItem::OnButtonClick() {
  if (board_ != nullptr && cell_ != nullptr)
    board_->Tap(*cell_);
}

bool BaseItem::IsSkilling() {
  return board_ != nullptr && cell_ != nullptr && board_->IsSkilling(*cell_);
}

void BaseItem::EnterPool() {
  if (board_ != nullptr && cell_ != nullptr)
    board_->EnterPool(*cell_);
}

// Moves rectTran when it is set, otherwise the tile's own node. Without a board there is no host
// to ask, and the node stays where it is.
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

// Runs from model to view, the opposite way to SetPos, which asks the board to change the cell.
void BaseItem::SyncCell() {
  if (cell_ == nullptr)
    return;
  x = cell_->x;
  y = cell_->y;
  SetPosByXY(x, y);
}

void BaseItem::EndFeedback() {
  if (engine::Tween* running = feedback_.Get())
    running->Kill(true);
  feedback_ = nullptr;
  // Reset even when nothing was running, so a tile goes back to the pool at full size.
  GetNode().SetLocalScale(glm::vec3(1.0f));
}

void BaseItem::Shake() {
  if (board_ == nullptr)
    return;
  EndFeedback();
  engine::Node& node = GetNode();
  const glm::vec2 cell = board_->Host().GetPos(x, y);
  // A handle instead of a bare pointer, because the tile may be gone when the tween next calls
  // back; Get then gives null.
  const engine::Handle<BaseItem> self(this);
  feedback_ = &engine::Tweens::To<float>(
                   [] { return 0.0f; },
                   [self, cell](const float& t) {
                     BaseItem* item = self.Get();
                     if (item == nullptr)
                       return;
                     // A turn's own motion takes the tile from where it is: from its cell.
                     if (item->board_ == nullptr || item->board_->isTweening) {
                       item->StopShake(cell);
                       return;
                     }
                     // Three swings that die away.
                     const float swing = 8.0f * (1.0f - t) * std::sin(t * 6.0f * glm::pi<float>());
                     // The swing is sideways only: at t = 1/12 it is about 7.3 to the right, at t
                     // = 0.25 it is 6 to the left, and at t = 1 the fading factor is zero.
                     item->GetNode().SetAnchoredPosition(cell + glm::vec2(swing, 0.0f));
                   },
                   1.0f, kShakeTime)
                   .SetEase(engine::Ease::Linear)
                   .SetLink(node)
                   .OnComplete([self, cell] {
                     if (BaseItem* item = self.Get())
                       item->GetNode().SetAnchoredPosition(cell);
                   });
}

void BaseItem::StopShake(glm::vec2 cell) {
  engine::Tween* running = feedback_.Get();
  // Cleared before the kill, so the tile already counts as having no feedback while the tween
  // ends. The position is set last and so has the final word.
  feedback_ = nullptr;
  if (running != nullptr)
    running->Kill();
  GetNode().SetAnchoredPosition(cell);
}

void BaseItem::Pop() {
  // Brings the scale back to one first; a pop started in the middle of another would otherwise
  // return to that in-between size.
  EndFeedback();
  engine::Node& node = GetNode();
  // Two loops of 0.1 s each: up from 1 to 1.15, then back to 1, 0.2 s in all.
  feedback_ = &engine::Tweens::Scale(node, glm::vec3(kPopScale), kPopTime / 2)
                   .SetLoops(2, engine::LoopType::Yoyo)
                   .SetLink(node);
}
