#include "screens/BoardFocus.h"

#include "board/BaseItem.h"
#include "board/BoardModel.h"
#include "board/CellItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "screens/BoardScreen.h"

BoardFocus::BoardFocus(IBoardScreen& screen) : screen_(screen) {}

void BoardFocus::LateUpdate() {
  // The first key starts on the board, not at the HUD's buttons above it.
  if (engine::Ui* ui = engine::Ui::Current(); ui != nullptr && !ui->Events().FocusedNode())
    ui->Events().SetFirstFocus(EntryTarget());
  if (keptCell_ && !screen_.Board().isTweening && !screen_.Board().IsCollecting())
    RestoreFocus();
  engine::Node* focus = screen_.FocusNode();
  if (focus == nullptr || !focus->ActiveSelf())
    return;
  engine::Node* target = focusTarget_.Get();
  if (target == nullptr || !target->ActiveInHierarchy()) {
    // While a keyboard turn plays the highlight waits on its cell.
    if (!keptCell_)
      Show(nullptr);
    return;
  }
  focus->SetWorldPosition(target->WorldPosition());
}

void BoardFocus::RestoreFocus() {
  const glm::ivec2 cell = *keptCell_;
  keptCell_.reset();
  engine::Ui* ui = engine::Ui::Current();
  // The player may have moved the focus meanwhile; it stays where they put it.
  if (ui == nullptr || ui->Events().FocusedNode() != nullptr) {
    if (!focusTarget_)
      Show(nullptr);
    return;
  }
  // On a guide board the finger's button stands for its cell.
  engine::Button* finger = screen_.FingerButton();
  if (cell == glm::ivec2(IBoardScreen::kFingerX, IBoardScreen::kFingerY) && finger != nullptr &&
      ui->Events().Focus(&finger->GetNode()))
    return;
  BaseItem* tile = NearestTile(cell);
  if (tile == nullptr || !ui->Events().Focus(&tile->GetNode()))
    Show(nullptr);
}

BaseItem* BoardFocus::NearestTile(glm::ivec2 cell) const {
  BaseItem* nearest = nullptr;
  int nearestDistance = 0;
  for (const auto& item : screen_.Board().GetCellItemList()) {
    BaseItem* view = screen_.ItemOf(item.get());
    if (view == nullptr || item->x < 0 || item->y < 0 || !view->GetNode().ActiveInHierarchy())
      continue;
    const glm::ivec2 offset = glm::ivec2(item->x, item->y) - cell;
    const int distance = offset.x * offset.x + offset.y * offset.y;
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = view;
      nearestDistance = distance;
    }
  }
  return nearest;
}

void BoardFocus::Show(engine::Node* target) {
  engine::Node* focus = screen_.FocusNode();
  if (focus == nullptr)
    return;
  keptCell_.reset();
  focusTarget_ = target;
  focus->SetActive(target != nullptr);
  if (target != nullptr) {
    focus->SetAsLastSibling();
    focus->SetWorldPosition(target->WorldPosition());
  }
}

engine::Node* BoardFocus::EntryTarget() {
  if (engine::Button* finger = screen_.FingerButton(); finger != nullptr && screen_.IsGuideLevel())
    return &finger->GetNode();
  BaseItem* centre = NearestTile({screen_.Board().x / 2, screen_.Board().y / 2});
  return centre != nullptr ? &centre->GetNode() : nullptr;
}

void BoardFocus::Hide(const engine::Node& target) {
  if (focusTarget_.Get() != &target)
    return;
  if (keptCell_) {
    focusTarget_ = nullptr;
    return;
  }
  Show(nullptr);
}

void BoardFocus::OnItemClicked(const CellItem& item) {
  // The highlight shows exactly while the keyboard focus is on the board: a pointer press has
  // already taken it away. When the keyboard tapped, the highlight stays on the cell through the
  // turn and the focus comes back to the tile then there.
  if (focusTarget_)
    keptCell_ = glm::ivec2(item.x, item.y);
}
