#include "screens/GamePanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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
      .Field("focusTran", &GamePanel::focusTran)
      .Field("markTran", &GamePanel::markTran);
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
  DataMgr::Instance().SetBoardSource([this]() -> std::optional<std::vector<ItemInfo>> {
    // Until the first board is built the loaded one is the board.
    if (!built_)
      return std::nullopt;
    return board_.SavedBoard();
  });
}

void GamePanel::Start() {
  playerInfo = &DataMgr::Instance().playerInfo;
  ShowCells();
  built_ = true;
  SetHitReceiverState();
}

void GamePanel::OnDestroy() {
  // The tiles may outlive the board in the pool.
  for (const auto& [cell, view] : items_) {
    if (BaseItem* item = view.Get())
      item->Bind(nullptr, nullptr);
  }
  DataMgr::Instance().SetBoardSource(nullptr);
  if (engine::Ui* ui = engine::Ui::Current())
    ui->Events().SetFirstFocus(nullptr);
}

void GamePanel::LateUpdate() {
  // The first key starts on the board, not at the HUD's buttons above it.
  if (engine::Ui* ui = engine::Ui::Current(); ui != nullptr && !ui->Events().FocusedNode())
    ui->Events().SetFirstFocus(EntryTarget());
  if (engine::Node* mark = markTran.Get(); mark != nullptr && mark->ActiveSelf()) {
    engine::Node* tile = markTarget_.Get();
    if (tile == nullptr || !tile->ActiveInHierarchy()) {
      MarkTile(nullptr);
    } else {
      mark->SetWorldPosition(tile->WorldPosition());
    }
  }
  if (keptCell_ && !board_.isTweening && !board_.IsCollecting())
    RestoreFocus();
  engine::Node* focus = focusTran.Get();
  if (focus == nullptr || !focus->ActiveSelf())
    return;
  engine::Node* target = focusTarget_.Get();
  if (target == nullptr || !target->ActiveInHierarchy()) {
    // While a keyboard turn plays the highlight waits on its cell.
    if (!keptCell_)
      ShowFocus(nullptr);
    return;
  }
  focus->SetWorldPosition(target->WorldPosition());
}

void GamePanel::RestoreFocus() {
  const glm::ivec2 cell = *keptCell_;
  keptCell_.reset();
  engine::Ui* ui = engine::Ui::Current();
  // The player may have moved the focus meanwhile; it stays where they put it.
  if (ui == nullptr || ui->Events().FocusedNode() != nullptr) {
    if (!focusTarget_)
      ShowFocus(nullptr);
    return;
  }
  // On a guide board the finger's button stands for its cell.
  engine::Button* finger = fingerBtn.Get();
  if (cell == glm::ivec2(kFingerX, kFingerY) && finger != nullptr &&
      ui->Events().Focus(&finger->GetNode()))
    return;
  BaseItem* tile = NearestTile(cell);
  if (tile == nullptr || !ui->Events().Focus(&tile->GetNode()))
    ShowFocus(nullptr);
}

BaseItem* GamePanel::NearestTile(glm::ivec2 cell) const {
  BaseItem* nearest = nullptr;
  int nearestDistance = 0;
  for (const auto& item : board_.GetCellItemList()) {
    BaseItem* view = ItemOf(item.get());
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

void GamePanel::ShowCells() {
  const DataMgr& data = DataMgr::Instance();
  BoardOrigin origin;
  if (data.isGuideLevel()) {
    origin.guideLevel = data.CurrLevel();
  } else if (playerInfo != nullptr) {
    origin.savedBoard = playerInfo->itemInfos;
  }
  board_.CreateBoard(origin);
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
  if (!IsGuideLevel()) {
    ShowOrHideFinger(false);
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
  keptCell_.reset();
  focusTarget_ = target;
  focus->SetActive(target != nullptr);
  if (target != nullptr) {
    focus->SetAsLastSibling();
    focus->SetWorldPosition(target->WorldPosition());
  }
}

engine::Node* GamePanel::EntryTarget() {
  if (engine::Button* finger = fingerBtn.Get(); finger != nullptr && IsGuideLevel())
    return &finger->GetNode();
  BaseItem* centre = NearestTile({board_.x / 2, board_.y / 2});
  return centre != nullptr ? &centre->GetNode() : nullptr;
}

void GamePanel::HideFocus(const engine::Node& target) {
  if (focusTarget_.Get() != &target)
    return;
  if (keptCell_) {
    focusTarget_ = nullptr;
    return;
  }
  ShowFocus(nullptr);
}

void GamePanel::OnItemClicked(const CellItem& item) {
  // The highlight shows exactly while the keyboard focus is on the board: a pointer press has
  // already taken it away. When the keyboard tapped, the highlight stays on the cell through the
  // turn and the focus comes back to the tile then there.
  if (focusTarget_)
    keptCell_ = glm::ivec2(item.x, item.y);
}

void GamePanel::MarkTile(BaseItem* tile) {
  engine::Node* mark = markTran.Get();
  if (mark == nullptr)
    return;
  markTarget_ = tile != nullptr ? &tile->GetNode() : nullptr;
  mark->SetActive(tile != nullptr);
  if (tile != nullptr)
    mark->SetWorldPosition(tile->GetNode().WorldPosition());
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

void GamePanel::OnTapRefused(CellItem& item) {
  if (BaseItem* view = ItemOf(&item))
    view->Shake();
  GameSounds::Play(GameSounds::kRefuse);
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
  ++phase_;
  phaseEnded_ = false;
  motions_.clear();
  switch (turn.phase) {
    case BoardPhase::None:
      return false;
    case BoardPhase::Entry:
      if (!HasViews(board_.GetCellItemList()))
        return false;
      PlayEntry();
      break;
    case BoardPhase::Collapse:
      if (!HasViews(turn.moves))
        return false;
      PlayCollapse(turn);
      break;
    case BoardPhase::Drop:
      if (!HasViews(turn.falls))
        return false;
      PlayDrop(turn);
      break;
    case BoardPhase::Refill:
      if (!HasViews(turn.newItems))
        return false;
      PlayRefill(turn);
      break;
  }
  engine::StartRoutine(*this, WatchPhase(phase_, turn.phase == BoardPhase::Collapse));
  return true;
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

size_t GamePanel::AddMotion(engine::Node& node) {
  motions_.push_back({&node});
  return motions_.size() - 1;
}

bool GamePanel::Landed(uint64_t phase, size_t motion) {
  if (phase != phase_ || phaseEnded_)
    return false;
  motions_[motion].landed = true;
  return std::all_of(motions_.begin(), motions_.end(), [](const Motion& m) { return m.landed; });
}

void GamePanel::EndPhase(uint64_t phase) {
  if (phase != phase_ || phaseEnded_)
    return;
  phaseEnded_ = true;
  board_.OnPhaseEnded();
}

// Ends the phase on the frame after its last motion lands (with endOnLanding), or once every
// motion has landed or been lost: a tile whose node died took its tween along, and nothing else
// would end the phase.
engine::Routine GamePanel::WatchPhase(uint64_t phase, bool endOnLanding) {
  bool landed = false;
  co_await engine::WaitUntil([this, phase, &landed] {
    if (phase != phase_ || phaseEnded_)
      return true;
    landed = true;
    bool over = true;
    for (const Motion& motion : motions_) {
      landed = landed && motion.landed;
      over = over && (motion.landed || motion.lost || !motion.node);
    }
    return over;
  });
  if (phase != phase_ || phaseEnded_ || (landed && !endOnLanding))
    co_return;
  if (!landed)
    engine::Log::Warning("a board phase lost a tile's node; it ends without it");
  EndPhase(phase);
}

// Rows land one after the other, each tile from five rows above its cell; the last landing ends
// the phase.
void GamePanel::PlayEntry() {
  for (int r = 0; r < board_.y; ++r) {
    for (const auto& cell : board_.GetCellItemList()) {
      if (cell->y != r)
        continue;
      BaseItem* view = ItemOf(cell.get());
      view->SetPosByXY(cell->x, cell->y - kEntryRows);
      view->GetNode().SetAsLastSibling();
      const size_t motion = AddMotion(view->GetNode());
      engine::Handle<BaseItem> tile = view;
      DelayMgr::Instance().DelayCallFunc(
          *this, kEntryRowDelay * static_cast<float>(r), [this, tile, r, phase = phase_, motion] {
            BaseItem* item = tile.Get();
            if (item == nullptr) {
              if (phase == phase_)
                motions_[motion].lost = true;
              return;
            }
            engine::Tweens::AnchorPosY(item->GetNode(), -cellSize * static_cast<float>(r),
                                       kEntryFall)
                .OnComplete([this, phase, motion] {
                  if (Landed(phase, motion))
                    EndPhase(phase);
                });
          });
    }
  }
}

// The wave ends on the frame after its last move lands (WatchPhase).
void GamePanel::PlayCollapse(const BoardTurn& turn) {
  for (const ItemMove& move : turn.moves) {
    engine::Node& node = ItemOf(move.item)->GetNode();
    node.SetAsLastSibling();
    const size_t motion = AddMotion(node);
    engine::Handle<engine::Node> moving = &node;
    engine::Tweens::AnchorPos(node, GetPos(move.x, move.y), kCollapseMove)
        .OnComplete([this, moving, phase = phase_, motion] {
          if (engine::Node* arrived = moving.Get())
            arrived->SetActive(false);
          Landed(phase, motion);
        });
  }
}

void GamePanel::PlayDrop(const BoardTurn& turn) {
  for (const ItemFall& fall : turn.falls) {
    engine::Node& node = ItemOf(fall.item)->GetNode();
    const glm::vec2 end =
        node.AnchoredPosition() + glm::vec2(0.0f, -cellSize * static_cast<float>(fall.rows));
    const size_t motion = AddMotion(node);
    engine::Tweens::AnchorPos(node, end, kDropFall).OnComplete([this, phase = phase_, motion] {
      if (Landed(phase, motion))
        EndPhase(phase);
    });
  }
}

void GamePanel::PlayRefill(const BoardTurn& turn) {
  for (const NewItem& entering : turn.newItems) {
    BaseItem* view = ItemOf(entering.item);
    view->SetPosByXY(entering.item->x, entering.startRow);
    const size_t motion = AddMotion(view->GetNode());
    engine::Tweens::AnchorPos(view->GetNode(), GetPos(entering.item->x, entering.item->y),
                              kRefillSlide)
        .OnComplete([this, phase = phase_, motion] {
          if (Landed(phase, motion))
            EndPhase(phase);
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
  return board_.IsGuideBoard() && DataMgr::Instance().isGuideLevel();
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
