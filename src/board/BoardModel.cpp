/*
 * Runs the merging board: builds its tiles, judges taps and carries a turn through collapse, drop
 * and refill to its yield. A tap on a number tile finds the connected group and a path per member;
 * MoveToClick stores both in turn_, and RunPhases then hands each phase to the host and applies
 * its result through EndPhase. A host that plays a motion answers later with OnPhaseEnded;
 * otherwise all phases run inside one call. cellItemList owns the tiles while turn_ and flights_
 * hold raw pointers to them, so a turn hides its removed tiles first and destroys them after turn_
 * is reset.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "board/BoardSource.h"
#include "board/GlobalCfg.h"
#include "board/RefillCandidates.h"
#include "board/RefreshSkill.h"
#include "engine/app/Random.h"
#include "engine/log/Log.h"
#include "util/debug/Print.h"
#include "util/math/Utils.h"

namespace {

constexpr const char* kBusyText = "正在动画中";

bool Holds(const std::vector<CellItem*>& list, const CellItem* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

BoardModel::BoardModel(BoardHost& host) : host_(host) {}

// Nothing here removes old tiles, so the list has to be empty beforehand: Restart clears it before
// OnReset, and a dollar collection has given its tiles back by the time EndGuideLevel calls this.
void BoardModel::CreateBoard(const BoardOrigin& origin) {
  guideBoard_ = false;
  if (origin.guideLevel) {
    if (const std::optional<std::vector<int>> list =
            BoardSource::LoadGuideList(*origin.guideLevel, x * y)) {
      guideBoard_ = true;
      CreateCells(*list);
    } else {
      // The empty record list makes the other CreateCells draw a random board. guideBoard_ stays
      // false, so a guide level can run on a board that is no guide board.
      CreateCells(std::vector<ItemInfo>{});
    }
    return;
  }
  // The load mended the saved board for 5 x 5; a board of another size mends it again.
  std::vector<std::string> notes;
  // An empty saved board comes back from Mend unchanged, and CreateCells then draws random values.
  const std::vector<ItemInfo> saved = BoardSource::Mend(origin.savedBoard, x, y, &notes);
  for (const std::string& note : notes)
    engine::Log::Error("the saved board does not fit: " + note);
  CreateCells(saved);
}

TapOutcome BoardModel::Tap(CellItem& item) {
  host_.OnItemClicked(item);
  if (item.detailType == DetailType::Dollar)
    return TapDollar(item);
  const TapOutcome outcome = TapNumber(item);
  // `item` may be destroyed by now, since a reset, a skill or a turn without motions can finish
  // inside the call. A tap without a group leaves the tiles alone, so here the tile can still be
  // handed to the host.
  if (outcome == TapOutcome::NoGroup)
    host_.OnTapRefused(item);
  return outcome;
}

bool BoardModel::IsSkilling(CellItem& item) {
  if (isKnabSkilling) {
    // The tile goes alone and without a clicked tile, which tells CreateItemTw to take the
    // refill's base from the removed tile. The skill flag is not cleared here; EndSkill does that.
    RemainItemsDrop({&item}, nullptr);
    host_.OnKnapsackStarted();
    return true;
  }
  if (isReplaceSkilling) {
    host_.OnReplaceTap(item);
    return true;
  }
  return false;
}

void BoardModel::OnTapReached() {
  if (host_.IsGuideLevel()) {
    host_.ShowOrHideFinger(false);
  } else {
    host_.OnSnapshot(GetCurrItemInfos());
  }
}

TapOutcome BoardModel::TapNumber(CellItem& item) {
  if (isTweening) {
    Print::Log(kBusyText);
    return TapOutcome::Busy;
  }
  // Asked before the group search, so a skill can also take a tile that has no equal neighbour.
  if (IsSkilling(item))
    return TapOutcome::Skill;
  std::vector<CellItem*> list = GetLinkItem(item);
  if (list.empty()) {
    Print::Log("无相同的");
    return TapOutcome::NoGroup;
  }
  // The whole group shares one kind, so its first member speaks for all. A group of 2048s is not
  // doubled; the board is given back instead, and `item` with it.
  if (list.front()->detailType == DetailType::Number2048) {
    Print::Log("最大值2048了");
    Restart();
    return TapOutcome::Reset;
  }
  // Has to come before MoveToClick, which may change the board before it returns: the snapshot
  // shows the tiles as they were at the tap. It is also taken when no path is found afterwards.
  OnTapReached();
  auto pathList = FindWays(list, item);
  if (!pathList)
    return TapOutcome::NoPath;
  size_t longest = 0;
  for (const std::vector<Point>& path : *pathList)
    longest = std::max(longest, path.size());
  // A path counts its points with both ends, so the number of waves is one less: a longest path of
  // 3 points gives 2 waves.
  MoveToClick(static_cast<int>(longest) - 1, std::move(*pathList), std::move(list), item);
  return TapOutcome::Turn;
}

TapOutcome BoardModel::TapDollar(CellItem& item) {
  // A collection does not set isTweening, so it is checked separately; a second tap would
  // otherwise reach CollectDollars while tiles are still flying.
  if (isTweening || IsCollecting()) {
    Print::Error(kBusyText);
    return TapOutcome::Busy;
  }
  if (IsSkilling(item))
    return TapOutcome::Skill;
  OnTapReached();
  if (!host_.IsGuideLevel())
    return TapOutcome::SnapshotOnly;
  CollectDollars();
  return TapOutcome::Collection;
}

// All or nothing: path i belongs to list[i], and BeginWave relies on that pairing, so a single
// unreachable member cancels the turn.
std::optional<std::vector<std::vector<Point>>> BoardModel::FindWays(
    const std::vector<CellItem*>& list, const CellItem& clickItem) {
  std::vector<std::vector<Point>> pathList;
  pathList.reserve(list.size());
  for (const CellItem* member : list) {
    auto path = findPath_.FindWay(*member, clickItem, list, x, y);
    if (!path)
      return std::nullopt;
    pathList.push_back(std::move(*path));
  }
  return pathList;
}

void BoardModel::CreateCells(const std::vector<int>& list) {
  // Negative sizes count as 0. A list of the wrong length is reported but still used: missing
  // values leave cells empty and surplus ones are ignored.
  const size_t cells = static_cast<size_t>(std::max(x, 0) * std::max(y, 0));
  if (list.size() != cells) {
    engine::Log::Error("a guide board needs " + std::to_string(cells) + " values, got " +
                       std::to_string(list.size()));
  }
  for (int r = 0; r < y; ++r) {
    for (int c = 0; c < x; ++c) {
      // Row by row: with x = 5, index 7 is column 2, row 1.
      const size_t index = static_cast<size_t>(x * r + c);
      if (index < list.size())
        LoadItem(ItemInfo(static_cast<DetailType>(list[index]), c, r));
    }
  }
}

void BoardModel::CreateCells(const std::vector<ItemInfo>& itemInfos) {
  // The cells drive the loop, so tiles enter the list column by column whatever the order of the
  // records. Records outside the board match no cell, and a cell without a record stays empty.
  for (int c = 0; c < x; ++c) {
    for (int r = 0; r < y; ++r) {
      if (!itemInfos.empty()) {
        for (const ItemInfo& info : itemInfos) {
          if (info.x == c && info.y == r)
            LoadItem(info);
        }
      } else if (!initCreateList.empty()) {
        // Needs Range to leave out its upper bound, since the pick is used as an index.
        const int pick = engine::Random::Range(0, static_cast<int>(initCreateList.size()));
        LoadItem(
            ItemInfo(static_cast<DetailType>(initCreateList[static_cast<size_t>(pick)]), c, r));
      }
    }
  }
  AllTweenFromTop();
}

CellItem* BoardModel::LoadItem(const ItemInfo& info) {
  return CreateItem(info, static_cast<float>(GlobalCfg::guideGold));
}

CellItem* BoardModel::LoadItem(const DollarInfo& info) {
  return CreateItem(info, info.num);
}

// The kind is checked before anything is built, so a refused record leaves the board as it was.
// The returned pointer is borrowed: cellItemList owns the tile, which keeps its address through
// sorting and list growth until EnterPool destroys it.
CellItem* BoardModel::CreateItem(const ItemInfo& info, float num) {
  const int kind = static_cast<int>(info.itemDetailType);
  if (!IsDetailType(kind)) {
    engine::Log::Error("no tile of kind " + std::to_string(kind) + " at (" +
                       std::to_string(info.x) + ", " + std::to_string(info.y) + ")");
    return nullptr;
  }
  auto item = std::make_unique<CellItem>();
  item->detailType = info.itemDetailType;
  item->x = info.x;
  item->y = info.y;
  item->num = info.itemDetailType == DetailType::Dollar ? num : 0.0f;
  CellItem* created = item.get();
  cellItemList.push_back(std::move(item));
  host_.OnItemLoaded(*created);
  return created;
}

void BoardModel::EnterPool(CellItem& item) {
  // The host is told first because RemoveItem destroys the tile; `item` must not be used after
  // this call.
  host_.OnItemEnterPool(item);
  RemoveItem(item);
}

void BoardModel::RemoveItem(CellItem& item) {
  const auto found =
      std::find_if(cellItemList.begin(), cellItemList.end(),
                   [&item](const std::unique_ptr<CellItem>& held) { return held.get() == &item; });
  if (found != cellItemList.end())
    cellItemList.erase(found);
}

void BoardModel::ClearCellItems() {
  // turn_ points at tiles during a phase, so destroying them now would leave it with dangling
  // pointers.
  if (turn_.phase != BoardPhase::None) {
    engine::Log::Error("ClearCellItems: the board is playing a phase");
    return;
  }
  flights_.clear();
  while (!cellItemList.empty())
    EnterPool(*cellItemList.back());
}

// Returns the first match in list order. During a turn the removed tiles keep their cells until
// Settle, so a fallen or new tile can share a cell with a hidden one.
CellItem* BoardModel::GetBaseItem(int column, int row) const {
  for (const auto& item : cellItemList) {
    if (item->x == column && item->y == row)
      return item.get();
  }
  return nullptr;
}

std::vector<CellItem*> BoardModel::GetRemainCellItemList(const std::vector<CellItem*>& list) const {
  std::vector<CellItem*> remain;
  for (const auto& item : cellItemList) {
    if (!Holds(list, item.get()))
      remain.push_back(item.get());
  }
  return remain;
}

std::vector<CellItem*> BoardModel::GetDetailTypeList(DetailType type) const {
  std::vector<CellItem*> found;
  for (const auto& item : cellItemList) {
    if (item->detailType == type)
      found.push_back(item.get());
  }
  return found;
}

// Distance is counted in steps along rows and columns: a side neighbour is 1 away, a diagonal one
// 2 and so not close. A tile is close to itself, which callers have to rule out.
bool BoardModel::IsClose(const CellItem& a, const CellItem& b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) < 2;
}

std::vector<CellItem*> BoardModel::GetLinkItem(CellItem& item) {
  std::vector<CellItem*> candidates = GetDetailTypeList(item.detailType);
  candidates.erase(std::remove(candidates.begin(), candidates.end(), &item), candidates.end());
  std::vector<CellItem*> result{&item};
  // `result` doubles as the search queue: it grows while i walks it, and each tile found leaves
  // `candidates`, so none is added twice. After an erase j stays put, because the next candidate
  // has moved into its place.
  for (size_t i = 0; i < result.size(); ++i) {
    for (size_t j = 0; j < candidates.size();) {
      if (IsClose(*result[i], *candidates[j])) {
        result.push_back(candidates[j]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  // Read now, while the group still stands at its cells; Settle needs these positions after the
  // tiles have been merged.
  removesStartPos.clear();
  for (const CellItem* member : result)
    removesStartPos.push_back(host_.GetWorldPos(*member));
  result.erase(result.begin());
  return result;
}

std::vector<int> BoardModel::GetRandomListByNum(int num) {
  return RefillCandidates(num);
}

void BoardModel::SwapNumItem(CellItem& a, CellItem& b) {
  const int ax = a.x;
  const int ay = a.y;
  SetItemPos(a, b.x, b.y);
  SetItemPos(b, ax, ay);
}

void BoardModel::SortCellItems() {
  // Moves the owning pointers, not the tiles, so pointers to tiles held elsewhere stay valid.
  std::sort(cellItemList.begin(), cellItemList.end(),
            [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
}

std::vector<ItemInfo> BoardModel::GetCurrItemInfos() const {
  std::vector<ItemInfo> infos;
  infos.reserve(cellItemList.size());
  for (const auto& item : cellItemList)
    infos.push_back(item->ToItemInfo());
  return infos;
}

std::vector<ItemInfo> BoardModel::SavedBoard() const {
  if (turn_.phase == BoardPhase::None || turn_.phase == BoardPhase::Entry)
    return GetCurrItemInfos();
  // In the middle of a turn the list mixes hidden members, a doubled tile and new ones, so it is
  // no board that could be loaded again.
  return turn_.before;
}

void BoardModel::CreateDollars() {
  for (int c = 0; c < x; ++c) {
    for (int r = 0; r < y; ++r)
      CreateDollar(c, r);
  }
}

bool BoardModel::IsStranded() const {
  // A lone tile does not count as stranded; GuideDrop turns it into dollars.
  if (cellItemList.size() < 2)
    return false;
  for (const auto& a : cellItemList) {
    // A dollar board goes on by its collection.
    if (a->detailType == DetailType::Dollar)
      return false;
    for (const auto& b : cellItemList) {
      // `a != b` is needed because IsClose holds for a tile and itself.
      if (a != b && a->detailType == b->detailType && IsClose(*a, *b))
        return false;
    }
  }
  return true;
}

void BoardModel::CreateDollar(int column, int row) {
  LoadItem(DollarInfo(DetailType::Dollar, column, row, static_cast<float>(GlobalCfg::guideGold)));
}

void BoardModel::ShowItem(CellItem& item, int value) {
  if (!IsDetailType(value)) {
    engine::Log::Error("no tile of kind " + std::to_string(value));
    return;
  }
  item.detailType = static_cast<DetailType>(value);
  host_.OnItemShown(item);
}

void BoardModel::SetItemPos(CellItem& item, int column, int row) {
  item.x = column;
  item.y = row;
  host_.OnItemMoved(item);
}

// The tile stays in cellItemList and keeps its kind and cell, which BeginDrop and Settle still
// read; EnterPool removes it later.
void BoardModel::HideItem(CellItem& item) {
  item.shown = false;
  host_.OnItemHidden(item);
}

void BoardModel::MoveToClick(int maxDis, std::vector<std::vector<Point>> pathList,
                             std::vector<CellItem*> list, CellItem& clickItem) {
  if (turn_.phase != BoardPhase::None) {
    engine::Log::Error("MoveToClick: the board is playing a phase");
    return;
  }
  // CreateItemTw and Settle may read list.front(), and BeginWave indexes both lists together, so
  // an empty or uneven turn is refused before isTweening is set.
  if (list.empty() || pathList.size() != list.size()) {
    engine::Log::Error("MoveToClick: a turn needs members and one path per member");
    return;
  }
  isTweening = true;
  turn_ = BoardTurn{};
  turn_.before = GetCurrItemInfos();
  turn_.clickItem = &clickItem;
  turn_.list = std::move(list);
  turn_.pathList = std::move(pathList);
  turn_.maxDis = maxDis;
  // One too high on purpose: BeginWave counts down before it looks, so the first wave is maxDis.
  turn_.wave = maxDis + 1;
  BeginWave();
  RunPhases();
}

// Skips the collapse and the doubling: `before` is recorded, then the removal starts at once.
void BoardModel::RemainItemsDrop(std::vector<CellItem*> list, CellItem* clickItem) {
  if (turn_.phase != BoardPhase::None) {
    engine::Log::Error("RemainItemsDrop: the board is playing a phase");
    return;
  }
  if (list.empty()) {
    engine::Log::Error("RemainItemsDrop: no tile to remove");
    return;
  }
  isTweening = true;
  turn_ = BoardTurn{};
  turn_.before = GetCurrItemInfos();
  turn_.clickItem = clickItem;
  turn_.list = std::move(list);
  BeginDrop();
  RunPhases();
}

void BoardModel::AllTweenFromTop() {
  if (turn_.phase != BoardPhase::None) {
    engine::Log::Error("AllTweenFromTop: the board is playing a phase");
    return;
  }
  isTweening = true;
  turn_ = BoardTurn{};
  // Tiles already stand at their final cells, so this phase has no moves to apply; ending it
  // merely frees the board.
  turn_.phase = BoardPhase::Entry;
  RunPhases();
}

void BoardModel::OnPhaseEnded() {
  if (turn_.phase == BoardPhase::None) {
    engine::Log::Error("OnPhaseEnded: no phase is playing");
    return;
  }
  EndPhase();
  RunPhases();
}

// Goes on until the phase is None. When PlayPhase returns true the host is playing, and it owes
// one OnPhaseEnded, without which the board stays busy. False means there is nothing to wait for,
// so the phase is applied here and the loop takes the next.
void BoardModel::RunPhases() {
  while (turn_.phase != BoardPhase::None) {
    if (host_.PlayPhase(turn_))
      return;
    EndPhase();
  }
}

void BoardModel::EndPhase() {
  switch (turn_.phase) {
    case BoardPhase::None:
      return;
    case BoardPhase::Entry:
      turn_ = BoardTurn{};
      isTweening = false;
      return;
    case BoardPhase::Collapse:
      for (const ItemMove& move : turn_.moves) {
        // Asked first so the host does not hear of the same hiding twice.
        if (move.item->shown)
          HideItem(*move.item);
      }
      BeginWave();
      return;
    case BoardPhase::Drop:
      for (const ItemFall& fall : turn_.falls) {
        // The fall reaches the tile's own cell here, once the motion is over; until then it keeps
        // its old row.
        SetItemPos(*fall.item, fall.item->x, fall.item->y + fall.rows);
      }
      CreateItemTw();
      return;
    case BoardPhase::Refill:
      Settle();
      return;
  }
}

// The next wave that moves a member, or the doubling and the drop after the last one.
void BoardModel::BeginWave() {
  while (--turn_.wave > 0) {
    turn_.moves.clear();
    // Wave w moves the members whose path has w + 1 points, each one cell on to path[1], and
    // EndPhase hides them there. With paths of 3, 2 and 2 points, wave 2 moves the first member
    // and wave 1 the other two. The length is at least 2, so path[1] exists.
    const size_t length = static_cast<size_t>(turn_.wave) + 1;
    for (size_t i = 0; i < turn_.list.size(); ++i) {
      const std::vector<Point>& path = turn_.pathList[i];
      if (path.size() == length)
        turn_.moves.push_back({turn_.list[i], path[1].x, path[1].y});
    }
    // A wave without members is passed over without a phase.
    if (!turn_.moves.empty()) {
      turn_.phase = BoardPhase::Collapse;
      return;
    }
  }
  turn_.moves.clear();
  // Doubled once the waves are done and before the drop, since CreateItemTw halves the value again
  // to find the turn's base.
  ShowItem(*turn_.clickItem, turn_.clickItem->Id() * 2);
  host_.OnItemMerged(*turn_.clickItem);
  BeginDrop();
}

void BoardModel::BeginDrop() {
  for (CellItem* member : turn_.list) {
    // Members of a collapse are hidden already; those a skill removes are still shown.
    if (member->shown)
      HideItem(*member);
  }
  if (host_.IsGuideLevel()) {
    GuideDrop();
    return;
  }
  auto& byColumn = turn_.removedByColumn;
  for (CellItem* member : turn_.list) {
    auto column = std::find_if(byColumn.begin(), byColumn.end(),
                               [member](const auto& entry) { return entry.first == member->x; });
    if (column == byColumn.end())
      column = byColumn.insert(byColumn.end(), {member->x, {}});
    column->second.push_back(member);
  }
  for (CellItem* item : GetRemainCellItemList(turn_.list)) {
    const auto column = std::find_if(byColumn.begin(), byColumn.end(),
                                     [item](const auto& entry) { return entry.first == item->x; });
    if (column == byColumn.end())
      continue;
    // Rows count downwards, so a larger y is lower. With rows 2 and 4 removed, the tile in row 3
    // falls 1 and the one in row 1 falls 2. The clicked tile is not in `list`, so it can fall too.
    const auto below =
        std::count_if(column->second.begin(), column->second.end(),
                      [item](const CellItem* removed) { return removed->y > item->y; });
    if (below > 0)
      turn_.falls.push_back({item, static_cast<int>(below)});
  }
  // Nothing above the removed tiles means no drop to play, and the refill starts directly.
  if (turn_.falls.empty()) {
    CreateItemTw();
  } else {
    turn_.phase = BoardPhase::Drop;
  }
}

// A guide level keeps its tiles where they are: the removed ones go at once, nothing refills, and
// the last tile left turns the board into dollars.
void BoardModel::GuideDrop() {
  std::vector<CellItem*> removed = std::move(turn_.list);
  // Cleared before the tiles are destroyed, so turn_ keeps no pointer to them; the empty phase
  // also ends the loop in RunPhases.
  turn_ = BoardTurn{};
  for (auto member = removed.rbegin(); member != removed.rend(); ++member)
    EnterPool(**member);
  if (cellItemList.size() == 1) {
    // This may be the tapped tile itself, so whoever started the turn must not touch it
    // afterwards.
    EnterPool(*cellItemList.front());
    CreateDollars();
  }
  isTweening = false;
  host_.ShowOrHideFinger(true);
  if (IsStranded())
    host_.OnGuideBoardStranded();
}

void BoardModel::CreateItemTw() {
  int base = 0;
  if (turn_.clickItem != nullptr) {
    // The clicked tile has been doubled by now: two 4s made an 8, and 8 >> 1 gives back 4, the
    // value the turn was played on.
    base = turn_.clickItem->Id() >> 1;
  } else {
    Print::Log("用技能生成的Item");
    base = turn_.list.front()->Id();
  }
  const std::vector<int> candidates = GetRandomListByNum(base);
  for (const auto& [column, removed] : turn_.removedByColumn) {
    const int n = static_cast<int>(removed.size());
    for (int i = 0; i < n; ++i) {
      const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
      const auto kind = static_cast<DetailType>(candidates[static_cast<size_t>(pick)]);
      // New tiles take the top n rows, the lowest first. For n = 2 they get row 1 with -1 and row
      // 0 with -2, so each number lies n rows above the tile's cell.
      if (CellItem* item = LoadItem(ItemInfo(kind, column, n - 1 - i))) {
        turn_.newItems.push_back({item, -1 - i});
      }
    }
  }
  turn_.phase = BoardPhase::Refill;
}

// The members still carry the value from before the merge, so `a` is its exponent, and n adds the
// clicked tile to them. Three 8s merged into a fourth give a = 3, n = 4 and a score of 24. Five 4s
// give a = 2, a score of 20 and a gold award of 20 at each of the five positions.
void BoardModel::Settle() {
  const int a = Utils::Log2(turn_.list.front()->Id());
  const int n = static_cast<int>(turn_.list.size()) + 1;
  TurnYield yield;
  yield.scoreGain = 2 * a * n;
  if (n >= 5) {
    for (const glm::vec3& position : removesStartPos)
      yield.goldAwards.push_back({10 * a, position});
  }
  host_.OnTurnSettled(yield);
  removesStartPos.clear();
  std::vector<CellItem*> removed = std::move(turn_.list);
  // Reset before the tiles go, so a host asking for the turn during EnterPool finds no pointer to
  // a destroyed tile.
  turn_ = BoardTurn{};
  for (auto member = removed.rbegin(); member != removed.rend(); ++member)
    EnterPool(**member);
  isTweening = false;
}

void BoardModel::Restart() {
  // Checked here as well as in ClearCellItems, whose refusal would not stop OnReset from building
  // a second board over the first.
  if (turn_.phase != BoardPhase::None) {
    engine::Log::Error("Restart: the board is playing a phase");
    return;
  }
  ClearCellItems();
  host_.OnReset();
}

bool BoardModel::Refresh() {
  SortCellItems();
  // Plan answers by index: cell i belongs to sorted[i], so the list must not be reordered between
  // the plan and the moves.
  std::vector<CellItem*> sorted;
  for (const auto& item : cellItemList)
    sorted.push_back(item.get());
  const std::optional<std::vector<RefreshSkill::Cell>> cells = RefreshSkill::Plan(sorted, x);
  if (!cells) {
    engine::Log::Error("刷新错误！！！");
    return false;
  }
  for (size_t i = 0; i < sorted.size(); ++i) {
    const RefreshSkill::Cell& cell = (*cells)[i];
    if (sorted[i]->x != cell.x || sorted[i]->y != cell.y)
      SetItemPos(*sorted[i], cell.x, cell.y);
  }
  AllTweenFromTop();
  return true;
}

// Both flags can be set at once; IsSkilling then serves the knapsack first.
void BoardModel::StartSkill(BoardSkill skill) {
  (skill == BoardSkill::Replace ? isReplaceSkilling : isKnabSkilling) = true;
}

void BoardModel::EndSkill(BoardSkill skill) {
  (skill == BoardSkill::Replace ? isReplaceSkilling : isKnabSkilling) = false;
}

void BoardModel::CollectDollars() {
  if (!flights_.empty()) {
    engine::Log::Error("CollectDollars: a collection is flying");
    return;
  }
  std::vector<DollarFlight> flights;
  for (auto item = cellItemList.rbegin(); item != cellItemList.rend(); ++item) {
    HideItem(**item);
    flights.push_back({item->get(), (*item)->num, host_.GetWorldPos(**item)});
  }
  // flights_ is filled completely before any flight starts. An arrival during PlayDollarFlights
  // would otherwise find it empty too early and end the level.
  for (const DollarFlight& flight : flights)
    flights_.push_back(flight.item);
  if (host_.PlayDollarFlights(flights))
    return;
  // Without motions every tile arrives at once. The loop walks the local list because flights_
  // shrinks with each arrival, and the last one already builds the next board.
  for (const DollarFlight& flight : flights)
    OnDollarFlightArrived(flight.item);
}

void BoardModel::OnDollarFlightArrived(const CellItem* item) {
  const auto flying = std::find(flights_.begin(), flights_.end(), item);
  if (flying == flights_.end()) {
    engine::Log::Error("OnDollarFlightArrived: the tile is not flying");
    return;
  }
  // Copied out before the erase, which invalidates the iterator.
  CellItem* arrived = *flying;
  flights_.erase(flying);
  EnterPool(*arrived);
  if (flights_.empty())
    EndGuideLevel();
}

void BoardModel::EndGuideLevel() {
  // The level is raised before Origin is asked, so the host can answer for the next one. Without
  // an origin no board is built, but the award is still paid: 25 times guideGold on a 5 x 5 board.
  host_.OnGuideLevelRaised();
  if (const std::optional<BoardOrigin> origin = host_.Origin())
    CreateBoard(*origin);
  host_.OnGuideLevelEnd(x * y * GlobalCfg::guideGold);
}
