#include "board/BaseItem.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "board/CellItem.h"
#include "board/GamePanel.h"
#include "board/ItemTaps.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void BaseItem::OnCreate() {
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

void BaseItem::EndFeedback() {
  if (engine::Tween* running = feedback_.Get())
    running->Kill(true);
  feedback_ = nullptr;
  GetNode().SetLocalScale(glm::vec3(1.0f));
}

void BaseItem::Shake() {
  GamePanel* panel = GamePanel::Instance();
  if (panel == nullptr)
    return;
  EndFeedback();
  engine::Node& node = GetNode();
  const glm::vec2 cell = panel->GetPos(x, y);
  engine::Handle<engine::Node> shaking(&node);
  const auto standing = [panel] { return !panel->Board().isTweening; };
  feedback_ = &engine::Tweens::To<float>(
                   [] { return 0.0f; },
                   [shaking, cell, standing](const float& t) {
                     engine::Node* tile = shaking.Get();
                     if (tile == nullptr || !standing())
                       return;
                     // Three swings that die away.
                     const float swing = 7.0f * (1.0f - t) * std::sin(t * 6.0f * glm::pi<float>());
                     tile->SetAnchoredPosition(cell + glm::vec2(swing, 0.0f));
                   },
                   1.0f, kShakeTime)
                   .SetEase(engine::Ease::Linear)
                   .SetLink(node)
                   .OnComplete([shaking, cell, standing] {
                     if (engine::Node* tile = shaking.Get(); tile != nullptr && standing())
                       tile->SetAnchoredPosition(cell);
                   });
}

void BaseItem::Pop() {
  EndFeedback();
  engine::Node& node = GetNode();
  feedback_ = &engine::Tweens::Scale(node, glm::vec3(kPopScale), kPopTime / 2)
                   .SetLoops(2, engine::LoopType::Yoyo)
                   .SetLink(node);
}
