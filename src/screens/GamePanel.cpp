#include "screens/GamePanel.h"

#include <optional>
#include <string>
#include <utility>

#include "board/BoardSource.h"
#include "board/CellItem.h"
#include "core/DelayMgr.h"
#include "core/EventCenter.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "res/GameSounds.h"
#include "res/PoolMgr.h"
#include "screens/RewardShowUI.h"
#include "ui/UIMgr.h"
#include "util/math/Saturating.h"
#include "widgets/ScriptFacade.h"

namespace {

// How far above its cell a tile of a new board starts, in rows.
constexpr int kEntryRows = 5;
// A turn's gold amount stands this far above its tile's top edge and rises a little: between
// two rows it covers neither number.
constexpr float kAmountAboveEdge = 8.0f;
constexpr float kAmountRise = 10.0f;

const CellItem* CellOf(const std::unique_ptr<CellItem>& item) {
  return item.get();
}
template <class Entry>
const CellItem* CellOf(const Entry& entry) {
  return entry.item;
}

engine::Routine WaitUntilSet(const bool& flag, std::function<void()> then) {
  co_await engine::WaitUntil([&flag] { return flag; });
  then();
}

}  // namespace

void GamePanel::Register(engine::ComponentRegistry& registry) {
  using Context = engine::TemplateContext;
  RegisterWindowKind<GamePanel>(registry, "GamePanel")
      .Field("x",
             [](GamePanel& panel, const nlohmann::json& value, Context& context) {
               return engine::ReadFieldValue(value, panel.board_.x, context);
             })
      .Field("y",
             [](GamePanel& panel, const nlohmann::json& value, Context& context) {
               return engine::ReadFieldValue(value, panel.board_.y, context);
             })
      .Field("initCreateList",
             [](GamePanel& panel, const nlohmann::json& value, Context& context) {
               return engine::ReadFieldValue(value, panel.board_.initCreateList, context);
             })
      .Field("grid", &GamePanel::grid)
      .Field("fingerParent", &GamePanel::fingerParent)
      .Field("fingerTran", &GamePanel::fingerTran)
      .Field("fingerBtn", &GamePanel::fingerBtn)
      .Field("focusTran", &GamePanel::focusTran);
}

void GamePanel::OnCreate() {
  instance = this;
  if (engine::GridLayout* layout = grid.Get()) {
    cellSize = layout->cellSize.x + layout->spacing.x;
    // The tiles stand at their cells by their own positions (and tweens), not by the layout.
    layout->SetEnabled(false);
  }
  hitReceiver = GetNode().GetComponent<HitReceiver>();
  if (engine::Button* finger = fingerBtn.Get()) {
    if (auto* focus = finger->GetNode().GetComponent<CellFocus>())
      focus->Bind(this);
  }
  DataMgr::Instance().SetBoardSource(
      {[this] { return board_.isTweening; }, [this] { return board_.GetCurrItemInfos(); }});
}

void GamePanel::Start() {
  playerInfo = &DataMgr::Instance().playerInfo;
  ShowCells();
  SetHitReceiverState();
}

void GamePanel::OnDestroy() {
  // The tiles may outlive the board in the pool.
  for (const auto& [cell, view] : items_) {
    if (BaseItem* item = view.Get())
      item->Bind(nullptr, nullptr);
  }
  DataMgr::Instance().SetBoardSource({});
  if (engine::Ui* ui = engine::Ui::Current())
    ui->Events().SetFirstFocus(nullptr);
}

void GamePanel::LateUpdate() {
  // On a normal board the first key starts at the board's top-left tile, not at the HUD's
  // buttons above it.
  if (engine::Ui* ui = engine::Ui::Current(); ui != nullptr && !IsGuideLevel()) {
    if (BaseItem* corner = GetBaseItem(0, 0); corner != nullptr && !ui->Events().FocusedNode())
      ui->Events().SetFirstFocus(&corner->GetNode());
  }
  engine::Node* focus = focusTran.Get();
  if (focus == nullptr || !focus->ActiveSelf())
    return;
  engine::Node* target = focusTarget_.Get();
  if (target == nullptr || !target->ActiveInHierarchy()) {
    ShowFocus(nullptr);
    return;
  }
  focus->SetWorldPosition(target->WorldPosition());
}

void GamePanel::ShowCells() {
  const DataMgr& data = DataMgr::Instance();
  guideBoard_ = false;
  if (data.isGuideLevel()) {
    if (const std::optional<std::vector<int>> list =
            BoardSource::LoadGuideList(data.CurrLevel(), board_.x * board_.y)) {
      guideBoard_ = true;
      board_.CreateCells(*list);
    } else {
      board_.CreateCells(std::vector<ItemInfo>{});
    }
  } else {
    std::vector<ItemInfo> saved =
        playerInfo != nullptr ? playerInfo->itemInfos : std::vector<ItemInfo>{};
    std::string why;
    if (!saved.empty() && !BoardSource::Fits(saved, board_.x, board_.y, &why)) {
      engine::Log::Error("the saved board does not fit (" + why + "); a new board is built");
      saved.clear();
    }
    board_.CreateCells(saved);
  }
  ShowFinger();
}

void GamePanel::NewBoard(bool keepSaved) {
  board_.ClearCellItems();
  if (!keepSaved && playerInfo != nullptr)
    playerInfo->itemInfos.clear();
  ShowCells();
}

BaseItem* GamePanel::LoadItem(const ItemInfo& info) {
  return ItemOf(board_.LoadItem(info));
}

glm::vec2 GamePanel::GetPos(int column, int row) const {
  return {cellSize * static_cast<float>(column), -cellSize * static_cast<float>(row)};
}

void GamePanel::SetHitReceiverState() {
  if (HitReceiver* catcher = hitReceiver.Get())
    catcher->SetEnabled(IsGuideLevel());
}

void GamePanel::ShowFinger() {
  engine::Button* button = fingerBtn.Get();
  if (button != nullptr)
    button->onClick.RemoveAll();
  engine::EventSystem* events =
      engine::Ui::Current() != nullptr ? &engine::Ui::Current()->Events() : nullptr;
  if (!IsGuideLevel()) {
    ShowOrHideFinger(false);
    if (events != nullptr)
      events->SetFirstFocus(nullptr);
    return;
  }
  engine::Node* parent = fingerParent.Get();
  if (parent == nullptr)
    return;
  ShowOrHideFinger(true);
  parent->SetParent(&GetNode());
  parent->SetAsLastSibling();
  if (BaseItem* item = GetBaseItem(kFingerX, kFingerY)) {
    const glm::vec3 at = item->GetNode().WorldPosition();
    if (engine::Node* hand = fingerTran.Get())
      hand->SetWorldPosition(at);
    if (button != nullptr)
      button->GetNode().SetWorldPosition(at);
  }
  if (button == nullptr)
    return;
  ScriptFacade::AddButtonListener(button, [this] {
    if (BaseItem* item = GetBaseItem(kFingerX, kFingerY)) {
      if (auto* tileButton = item->GetNode().GetComponent<engine::Button>())
        tileButton->Click();
    }
  });
  if (events != nullptr)
    events->SetFirstFocus(&button->GetNode());
}

void GamePanel::SwapNumItem(BaseItem& a, BaseItem& b) {
  if (a.Cell() != nullptr && b.Cell() != nullptr)
    board_.SwapNumItem(*a.Cell(), *b.Cell());
}

std::vector<BaseItem*> GamePanel::GetCellItemList() const {
  std::vector<BaseItem*> list;
  for (const auto& cell : board_.GetCellItemList()) {
    if (BaseItem* item = ItemOf(cell.get()))
      list.push_back(item);
  }
  return list;
}

BaseItem* GamePanel::GetBaseItem(int column, int row) const {
  return ItemOf(board_.GetBaseItem(column, row));
}

BaseItem* GamePanel::ItemOf(const CellItem* cell) const {
  const auto found = items_.find(cell);
  return found != items_.end() ? found->second.Get() : nullptr;
}

void GamePanel::ShowFocus(engine::Node* target) {
  engine::Node* focus = focusTran.Get();
  if (focus == nullptr)
    return;
  focusTarget_ = target;
  focus->SetActive(target != nullptr);
  if (target != nullptr) {
    focus->SetAsLastSibling();
    focus->SetWorldPosition(target->WorldPosition());
  }
}

void GamePanel::HideFocus(const engine::Node& target) {
  if (focusTarget_.Get() == &target)
    ShowFocus(nullptr);
}

engine::Node& GamePanel::GridNode() const {
  return grid ? grid->GetNode() : GetNode();
}

void GamePanel::OnItemLoaded(CellItem& item) {
  const char* name = item.detailType == DetailType::Dollar ? "DollarItem" : "NumberItem";
  engine::Node* node = PoolMgr::Instance().Spawn(name, GridNode(), true);
  BaseItem* view = node != nullptr ? node->GetComponent<BaseItem>() : nullptr;
  if (view == nullptr) {
    engine::Log::Error(std::string("the tile template ") + name + " gives no tile");
    return;
  }
  items_[&item] = view;
  view->Bind(&board_, &item);
  if (auto* focus = node->GetComponent<CellFocus>())
    focus->Bind(this);
  view->Show(item.ToItemInfo());
}

void GamePanel::OnItemShown(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Show(item.ToItemInfo());
}

void GamePanel::OnItemMerged(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Pop();
  GameSounds::Play(GameSounds::kMerge);
}

void GamePanel::OnItemMoved(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->SyncCell();
}

void GamePanel::OnItemHidden(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->GetNode().SetActive(false);
}

void GamePanel::OnItemEnterPool(CellItem& item) {
  const auto found = items_.find(&item);
  if (found == items_.end())
    return;
  if (BaseItem* view = found->second.Get()) {
    view->Bind(nullptr, nullptr);
    PoolMgr::Instance().UnSpawn(view->GetNode());
  }
  items_.erase(found);
}

glm::vec3 GamePanel::GetWorldPos(const CellItem& item) const {
  if (const BaseItem* view = ItemOf(&item))
    return view->GetNode().WorldPosition();
  return BoardHost::GetWorldPos(item);
}

bool GamePanel::PlayPhase(const BoardTurn& turn) {
  motionsDone_ = 0;
  switch (turn.phase) {
    case BoardPhase::None:
      return false;
    case BoardPhase::Entry:
      if (!HasViews(board_.GetCellItemList()))
        return false;
      PlayEntry();
      return true;
    case BoardPhase::Collapse:
      if (!HasViews(turn.moves))
        return false;
      PlayCollapse(turn);
      return true;
    case BoardPhase::Drop:
      if (!HasViews(turn.falls))
        return false;
      PlayDrop(turn);
      return true;
    case BoardPhase::Refill:
      if (!HasViews(turn.newItems))
        return false;
      PlayRefill(turn);
      return true;
  }
  return false;
}

// A phase plays only when every tile it moves has a view (a broken tile template leaves none),
// so its motions all end; otherwise the board goes on without them.
template <class List>
bool GamePanel::HasViews(const List& list) const {
  if (list.empty())
    return false;
  for (const auto& entry : list) {
    if (ItemOf(CellOf(entry)) == nullptr)
      return false;
  }
  return true;
}

// Rows land one after the other, each tile from five rows above its cell; the last tile counted
// ends the phase.
void GamePanel::PlayEntry() {
  size_t counter = 0;
  for (int r = 0; r < board_.y; ++r) {
    for (const auto& cell : board_.GetCellItemList()) {
      if (cell->y != r)
        continue;
      BaseItem* view = ItemOf(cell.get());
      const size_t index = ++counter;
      view->SetPosByXY(cell->x, cell->y - kEntryRows);
      view->GetNode().SetAsLastSibling();
      engine::Handle<BaseItem> tile = view;
      DelayMgr::Instance().DelayCallFunc(
          *this, kEntryRowDelay * static_cast<float>(r), [this, tile, index, r] {
            BaseItem* item = tile.Get();
            if (item == nullptr)
              return;
            auto& fall = engine::Tweens::AnchorPosY(item->GetNode(),
                                                    -cellSize * static_cast<float>(r), kEntryFall);
            if (index == board_.GetCellItemList().size())
              fall.OnComplete([this] { board_.OnPhaseEnded(); });
          });
    }
  }
}

void GamePanel::PlayCollapse(const BoardTurn& turn) {
  waveDone_ = 0;
  waveComplete_ = false;
  const size_t moves = turn.moves.size();
  for (const ItemMove& move : turn.moves) {
    engine::Node& node = ItemOf(move.item)->GetNode();
    node.SetAsLastSibling();
    engine::Handle<engine::Node> moving = &node;
    engine::Tweens::AnchorPos(node, GetPos(move.x, move.y), kCollapseMove)
        .OnComplete([this, moving, moves] {
          if (engine::Node* arrived = moving.Get())
            arrived->SetActive(false);
          if (++waveDone_ == moves)
            waveComplete_ = true;
        });
  }
  // The wave ends on the frame after its last move lands.
  engine::StartRoutine(*this, WaitUntilSet(waveComplete_, [this] { board_.OnPhaseEnded(); }));
}

void GamePanel::PlayDrop(const BoardTurn& turn) {
  const size_t falls = turn.falls.size();
  for (const ItemFall& fall : turn.falls) {
    engine::Node& node = ItemOf(fall.item)->GetNode();
    const glm::vec2 end =
        node.AnchoredPosition() + glm::vec2(0.0f, -cellSize * static_cast<float>(fall.rows));
    engine::Tweens::AnchorPos(node, end, kDropFall).OnComplete([this, falls] {
      if (++motionsDone_ == falls)
        board_.OnPhaseEnded();
    });
  }
}

void GamePanel::PlayRefill(const BoardTurn& turn) {
  const size_t slides = turn.newItems.size();
  for (const NewItem& entering : turn.newItems) {
    BaseItem* view = ItemOf(entering.item);
    view->SetPosByXY(entering.item->x, entering.startRow);
    engine::Tweens::AnchorPos(view->GetNode(), GetPos(entering.item->x, entering.item->y),
                              kRefillSlide)
        .OnComplete([this, slides] {
          if (++motionsDone_ == slides)
            board_.OnPhaseEnded();
        });
  }
}

bool GamePanel::PlayDollarFlights(const std::vector<DollarFlight>& flights) {
  for (const DollarFlight& flight : flights) {
    const CellItem* item = flight.item;
    FlyGold(static_cast<int>(flight.num), flight.startPos,
            [this, item] { board_.OnDollarFlightArrived(item); });
  }
  return !flights.empty();
}

bool GamePanel::IsGuideLevel() const {
  return guideBoard_ && DataMgr::Instance().isGuideLevel();
}

void GamePanel::OnSnapshot(const std::vector<ItemInfo>& itemInfos) {
  if (playerInfo != nullptr)
    playerInfo->itemInfos = itemInfos;
}

void GamePanel::ShowOrHideFinger(bool isShow) {
  if (engine::Node* parent = fingerParent.Get())
    parent->SetActive(isShow);
}

void GamePanel::OnReset() {
  NewBoard(false);
}

void GamePanel::OnCancel() {
  const std::optional<UIType> waiting =
      board_.isReplaceSkilling ? std::optional(UIType::SkillReplacePanel)
      : board_.isKnabSkilling  ? std::optional(UIType::SkillKnapPanel)
                               : std::nullopt;
  UIBase* skill = waiting ? UIMgr::Instance().GetUIBase(*waiting) : nullptr;
  if (skill != nullptr && UIMgr::Instance().IsOpen(*waiting)) {
    skill->OnCancel();
    return;
  }
  UIBase::OnCancel();
}

void GamePanel::OnKnapsackStarted() {
  UIMgr::Instance().ClosePanel(UIType::SkillKnapPanel);
  GameSounds::Play(GameSounds::kSkill);
}

void GamePanel::OnReplaceTap(CellItem& item) {
  auto* picker = dynamic_cast<IItemPicker*>(UIMgr::Instance().GetUIBase(UIType::SkillReplacePanel));
  BaseItem* view = ItemOf(&item);
  if (picker != nullptr && view != nullptr)
    picker->ShowItems(*view);
}

void GamePanel::OnTurnSettled(const TurnYield& yield) {
  DataMgr& data = DataMgr::Instance();
  data.SetCurrScore(SaturatingAdd(data.CurrScore(), yield.scoreGain, 0));
  // The coin first, then the credit: the HUD's gold label counts the coin as still to land.
  for (const GoldAward& award : yield.goldAwards) {
    FlyGold(award.gold, award.startPos, {});
    data.AddGold(award.gold);
  }
}

void GamePanel::OnGuideLevelEnd(int gold) {
  DataMgr& data = DataMgr::Instance();
  data.SetCurrLevel(SaturatingAdd(data.CurrLevel(), 1));
  ShowCells();
  SetHitReceiverState();
  data.AddGold(gold);
  if (IsGuideLevel())
    ShowOrHideFinger(true);
  EventCenter::Broadcast(EventCenterType::E_GuideLevelEnd);
}

void GamePanel::OnGuideBoardStranded() {
  ShowOrHideFinger(false);
  DelayMgr::Instance().DelayCallFunc(*this, kStrandedPause, [this] {
    if (!IsGuideLevel() || !board_.IsStranded() || board_.isTweening)
      return;
    NewBoard(true);
  });
}

void GamePanel::FlyGold(int value, glm::vec3 startPos, std::function<void()> arrived) {
  RewardShowUI* popup = RewardShowUI::Instance();
  if (popup == nullptr) {
    // No popup to show it: the award lands at once rather than never.
    engine::Log::Error("no reward popup for a gold flight");
    if (arrived)
      arrived();
    return;
  }
  const glm::vec3 aboveTile(0.0f, cellSize / 2 + kAmountAboveEdge, 0.0f);
  popup->showFlyReward(RewardType::Gold, value, startPos, false, std::move(arrived), aboveTile,
                       kAmountRise);
}
