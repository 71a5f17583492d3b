/*
 * Connects the board model with the profile, the reward popup and the skill windows. OnCreate
 * makes the screen known to the game and gives the profile a way to read the board; Start then
 * builds the first board, and later ones come through NewBoard. During play the model calls back
 * here: snapshots and settled turns go into the profile, gold goes through FlyGold, and guide
 * levels switch the finger and the tap catcher. OnDestroy takes back the board source, which holds
 * a pointer to this screen.
 */
#include "screens/GamePanel.h"

#include <optional>
#include <utility>

#include "board/CellItem.h"
#include "core/DelayMgr.h"
#include "core/EventCenter.h"
#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "player/DataMgr.h"
#include "res/GameSounds.h"
#include "screens/RewardShowUI.h"
#include "ui/UIMgr.h"
#include "util/math/Saturating.h"

namespace {

// A turn's gold amount stands this far above its tile's top edge and rises a little: between
// two rows it covers neither number.
constexpr float kAmountAboveEdge = 8.0f;
constexpr float kAmountRise = 10.0f;

}  // namespace

void GamePanel::Register(engine::ComponentRegistry& registry) {
  using Context = engine::TemplateContext;
  // The first three fields lie inside board_, which a pointer to a GamePanel member cannot reach,
  // so lambdas read them in place.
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

// Null when no game exists or its handle to the screen is empty, so callers have to test the
// result.
GamePanel* GamePanel::Instance() {
  const Game* game = Game::Existing();
  return game != nullptr ? game->boardScreen.Get() : nullptr;
}

void GamePanel::OnCreate() {
  Game::Current().boardScreen = this;
  if (engine::GridLayout* layout = grid.Get()) {
    // The distance from one cell to the next: a width of 100 with a spacing of 10 gives 110.
    // GetPos uses it for rows as well, so the cells are taken to be square and evenly spaced.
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
  // Set before ShowCells, because Origin reads the saved board through this pointer and skips it
  // while it is null.
  playerInfo = &DataMgr::Instance().playerInfo;
  ShowCells();
  // Raised only after ShowCells, so that a read of the board source during the build gets nothing
  // instead of an unfinished board.
  built_ = true;
  SetHitReceiverState();
}

void GamePanel::OnDestroy() {
  tiles_.UnbindAll();
  // The source's lambda captured `this`; left in place, it would be called on a destroyed screen.
  DataMgr::Instance().SetBoardSource(nullptr);
  if (engine::Ui* ui = engine::Ui::Current())
    ui->Events().SetFirstFocus(nullptr);
}

void GamePanel::ShowCells() {
  board_.CreateBoard(*Origin());
  ShowFinger();
}

std::optional<BoardOrigin> GamePanel::Origin() const {
  const DataMgr& data = DataMgr::Instance();
  BoardOrigin origin;
  // The guide level is asked first, so a saved board in the profile is passed over while a guide
  // level is played.
  if (data.isGuideLevel()) {
    origin.guideLevel = data.CurrLevel();
  } else if (playerInfo != nullptr) {
    origin.savedBoard = playerInfo->itemInfos;
  }
  return origin;
}

void GamePanel::NewBoard(bool keepSaved) {
  board_.ClearCellItems();
  // This has to happen before ShowCells, or Origin would hand the old board straight back on a
  // normal level.
  if (!keepSaved && playerInfo != nullptr)
    playerInfo->itemInfos.clear();
  ShowCells();
}

BaseItem* GamePanel::LoadItem(const ItemInfo& info) {
  return ItemOf(board_.LoadItem(info));
}

glm::vec3 GamePanel::GetWorldPos(const CellItem& item) const {
  // The tile's own position counts, and the host's default answer serves for an item that has
  // none. value_or takes that default as an argument, so it is worked out on every call.
  return tiles_.WorldPos(item).value_or(BoardHost::GetWorldPos(item));
}

glm::vec2 GamePanel::GetPos(int column, int row) const {
  // Rows count downward while y grows upward, hence the minus: with a cellSize of 110, column 2
  // and row 3 lie at (220, -330).
  return {cellSize * static_cast<float>(column), -cellSize * static_cast<float>(row)};
}

void GamePanel::SetHitReceiverState() {
  if (HitReceiver* catcher = hitReceiver.Get())
    catcher->SetEnabled(IsGuideLevel());
}

void GamePanel::ShowFinger() {
  finger_.Show();
}

void GamePanel::SwapNumItem(BaseItem& a, BaseItem& b) {
  if (a.Cell() != nullptr && b.Cell() != nullptr)
    board_.SwapNumItem(*a.Cell(), *b.Cell());
}

std::vector<BaseItem*> GamePanel::GetCellItemList() const {
  std::vector<BaseItem*> list;
  for (const auto& cell : board_.GetCellItemList()) {
    // Cells without a tile are left out, so an index into this list need not match the model's
    // list.
    if (BaseItem* item = ItemOf(cell.get()))
      list.push_back(item);
  }
  return list;
}

BaseItem* GamePanel::GetBaseItem(int column, int row) const {
  return ItemOf(board_.GetBaseItem(column, row));
}

void GamePanel::LateUpdate() {
  focus_.LateUpdate();
  if (engine::Node* mark = markTran.Get(); mark != nullptr && mark->ActiveSelf()) {
    engine::Node* tile = markTarget_.Get();
    // The marked tile can move or go away while the mark is shown, so the mark follows it each
    // frame and is dropped once the tile is gone or inactive.
    if (tile == nullptr || !tile->ActiveInHierarchy()) {
      MarkTile(nullptr);
    } else {
      mark->SetWorldPosition(tile->WorldPosition());
    }
  }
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

bool GamePanel::PlayDollarFlights(const std::vector<DollarFlight>& flights) {
  for (const DollarFlight& flight : flights) {
    const CellItem* item = flight.item;
    FlyGold(static_cast<int>(flight.num), flight.startPos,
            [this, item] { board_.OnDollarFlightArrived(item); });
  }
  // Tells the caller whether arrivals are to be expected; an empty list gives false. Without a
  // popup FlyGold reports an arrival at once, so the model can be called back before this returns.
  return !flights.empty();
}

bool GamePanel::IsGuideLevel() const {
  // The profile's level can change while the model still holds a guide board, so both are asked.
  return board_.IsGuideBoard() && DataMgr::Instance().isGuideLevel();
}

void GamePanel::OnSnapshot(const std::vector<ItemInfo>& itemInfos) {
  if (playerInfo != nullptr)
    playerInfo->itemInfos = itemInfos;
}

void GamePanel::ShowOrHideFinger(bool isShow) {
  finger_.ShowOrHide(isShow);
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
  // The skill flag alone is not enough: if the skill's window is not open, the cancel is handled
  // as the screen's own.
  if (skill != nullptr && UIMgr::Instance().IsOpen(*waiting)) {
    skill->OnCancel();
    return;
  }
  UIBase::OnCancel();
}

void GamePanel::EndKnapsack() {
  board_.EndSkill(BoardSkill::Knapsack);
}

void GamePanel::OnKnapsackStarted() {
  UIMgr::Instance().ClosePanel(UIType::SkillKnapPanel);
  GameSounds::Play(GameSounds::kSkill);
}

void GamePanel::OnReplaceTap(CellItem& item) {
  BaseItem* view = ItemOf(&item);
  // The raw picker_ cannot tell when its window is gone; the owner's handle can, so it is tested
  // first.
  if (pickerOwner_ && picker_ != nullptr && view != nullptr)
    picker_->ShowItems(*view);
}

void GamePanel::SetItemPicker(engine::Component* owner, IItemPicker* picker) {
  pickerOwner_ = owner;
  picker_ = picker;
}

void GamePanel::EndReplace() {
  board_.EndSkill(BoardSkill::Replace);
  MarkTile(nullptr);
  SetItemPicker(nullptr, nullptr);
}

void GamePanel::OnTurnSettled(const TurnYield& yield) {
  DataMgr& data = DataMgr::Instance();
  data.SetCurrScore(SaturatingAdd(data.CurrScore(), yield.scoreGain, 0));
  // The coin first, then the credit: the HUD's gold label counts the coin as still to land.
  for (const GoldAward& award : yield.goldAwards) {
    // No callback is passed because the next line makes the credit; the flight is only for show,
    // and the balance is right even without a popup.
    FlyGold(award.gold, award.startPos, {});
    data.AddGold(award.gold);
  }
}

void GamePanel::OnGuideLevelRaised() {
  DataMgr& data = DataMgr::Instance();
  data.SetCurrLevel(SaturatingAdd(data.CurrLevel(), 1));
}

void GamePanel::OnGuideLevelEnd(int gold) {
  // This call and the next both ask IsGuideLevel, so the new level and board must already be in
  // place.
  ShowFinger();
  SetHitReceiverState();
  DataMgr::Instance().AddGold(gold);
  if (IsGuideLevel())
    ShowOrHideFinger(true);
  // Sent last, so listeners find the gold credited and the finger set.
  EventCenter::Broadcast(EventCenterType::E_GuideLevelEnd);
}

void GamePanel::OnGuideBoardStranded() {
  ShowOrHideFinger(false);
  DelayMgr::Instance().DelayCallFunc(*this, kStrandedPause, [this] {
    // The level, the board or a turn may have changed during the pause, so everything is asked
    // again before the board is replaced.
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
    // OnTurnSettled passes an empty function, and calling one would throw.
    if (arrived)
      arrived();
    return;
  }
  // Half a cell leads from the tile's centre to its edge: with a cellSize of 110 the amount starts
  // 55 + 8 = 63 above the centre.
  const glm::vec3 aboveTile(0.0f, cellSize / 2 + kAmountAboveEdge, 0.0f);
  popup->showFlyReward(RewardType::Gold, value, startPos, false, std::move(arrived), aboveTile,
                       kAmountRise);
}
