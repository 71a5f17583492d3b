/*
 * Ties each model tile to a pooled view through one map, keyed by the tile's address. Load adds
 * the entry and GiveBack removes it; in between, the model's changes look the view up with ItemOf
 * and are passed on to it. A tile without a live view is skipped, so a failed load does not stop
 * the board. UnbindAll cuts the views' ties to the board but leaves the entries in place.
 */
#include "screens/BoardTiles.h"

#include <string>

#include "board/BaseItem.h"
#include "board/BoardModel.h"
#include "board/CellFocus.h"
#include "board/CellItem.h"
#include "engine/log/Log.h"
#include "engine/ui/Layout.h"
#include "res/GameSounds.h"
#include "res/PoolMgr.h"
#include "screens/BoardScreen.h"

BoardTiles::BoardTiles(IBoardScreen& screen) : screen_(screen) {}

void BoardTiles::UnbindAll() {
  // The tiles may outlive the board in the pool.
  for (const auto& [cell, view] : items_) {
    if (BaseItem* item = view.Get())
      item->Bind(nullptr, nullptr);
  }
}

BaseItem* BoardTiles::ItemOf(const CellItem* cell) const {
  // Both a missing entry and a handle whose tile is gone come back as nullptr, so callers need
  // just one test.
  const auto found = items_.find(cell);
  return found != items_.end() ? found->second.Get() : nullptr;
}

engine::Node& BoardTiles::GridNode() const {
  engine::GridLayout* grid = screen_.Grid();
  // Without a grid in the template, tiles go under the screen's own node.
  return grid != nullptr ? grid->GetNode() : screen_.Screen().GetNode();
}

void BoardTiles::Load(CellItem& item) {
  const char* name = item.detailType == DetailType::Dollar ? "DollarItem" : "NumberItem";
  engine::Node* node = PoolMgr::Instance().Spawn(name, GridNode(), true);
  BaseItem* view = node != nullptr ? node->GetComponent<BaseItem>() : nullptr;
  if (view == nullptr) {
    engine::Log::Error(std::string("the tile template ") + name + " gives no tile");
    // Leaving before the map is touched keeps this item without a view, which ItemOf reports as
    // nullptr.
    return;
  }
  // Assignment replaces any earlier entry under the same address.
  items_[&item] = view;
  view->Bind(&screen_.Board(), &item);
  if (auto* focus = node->GetComponent<CellFocus>())
    focus->Bind(&screen_.Screen());
  view->Show(item.ToItemInfo());
}

void BoardTiles::Refuse(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Shake();
  // Outside the null test, so the refusal is heard even when the tile has no view to shake.
  GameSounds::Play(GameSounds::kRefuse);
}

void BoardTiles::Show(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Show(item.ToItemInfo());
}

void BoardTiles::Merge(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Pop();
  GameSounds::Play(GameSounds::kMerge);
}

void BoardTiles::Move(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->SyncCell();
}

void BoardTiles::Hide(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->GetNode().SetActive(false);
}

void BoardTiles::GiveBack(CellItem& item) {
  const auto found = items_.find(&item);
  if (found == items_.end())
    return;
  if (BaseItem* view = found->second.Get()) {
    // Unbound before it goes back, so an idle tile in the pool keeps no pointer to this item or
    // its board.
    view->Bind(nullptr, nullptr);
    PoolMgr::Instance().UnSpawn(view->GetNode());
  }
  // Erased even when the node is already gone: the key is an address, and a later item may be
  // allocated at the same one.
  items_.erase(found);
}

std::optional<glm::vec3> BoardTiles::WorldPos(const CellItem& item) const {
  if (const BaseItem* view = ItemOf(&item))
    return view->GetNode().WorldPosition();
  return std::nullopt;
}
