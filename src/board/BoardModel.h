#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "board/BoardHost.h"
#include "board/BoardTurn.h"
#include "board/CellItem.h"
#include "board/DetailType.h"
#include "board/FindPath.h"
#include "board/ItemInfo.h"
#include "board/Point.h"

// The skills that wait for the next tile tap.
enum class BoardSkill { Replace, Knapsack };

// How a tile tap ended.
enum class TapOutcome {
  Busy,          // the board is busy: refused
  Skill,         // a waiting skill took the tap
  NoGroup,       // no same-valued neighbour: refused
  Reset,         // a group of 2048s: the board was cleared for a new one
  NoPath,        // a member could not reach the tapped tile: no turn
  Turn,          // a turn started
  SnapshotOnly,  // a dollar tile outside a guide level
  Collection,    // a guide level's dollar collection started
};

// The board's rules: its tiles, the phases of a turn and what a turn yields. The board screen
// holds one and plays its phases; without motions (a bare BoardHost) every phase follows the last
// at once, inside the call that started it.
class BoardModel {
 public:
  explicit BoardModel(BoardHost& host);
  BoardModel(const BoardModel&) = delete;
  BoardModel& operator=(const BoardModel&) = delete;

  BoardHost& Host() const { return host_; }

  // A new board from its source: a guide level's list when it can be read (no entry phase), else
  // the saved board mended to fit this board (each repair an error line), else random values.
  void CreateBoard(const BoardOrigin& origin);
  // The board came from a guide level's list.
  bool IsGuideBoard() const { return guideBoard_; }

  // A tile tap, decided whole: refused while busy, else taken by a waiting skill, else a number
  // tile's group becomes a turn (or, for 2048s, a new board) and a dollar tile of a guide level
  // starts the collection. The host hears OnItemClicked first and OnTapRefused for a tap without
  // a group. Afterwards `item` may have left the board (the host heard OnItemEnterPool).
  TapOutcome Tap(CellItem& item);
  // The rules of a tap on each kind of tile, which Tap picks by the tile's kind.
  TapOutcome TapNumber(CellItem& item);
  TapOutcome TapDollar(CellItem& item);
  // Hands the tap to a waiting skill, the knapsack first; true when a skill took it.
  bool IsSkilling(CellItem& item);
  // One path per member of `list`, in its order, from the member to `clickItem`; none when one
  // member cannot reach it.
  std::optional<std::vector<std::vector<Point>>> FindWays(const std::vector<CellItem*>& list,
                                                          const CellItem& clickItem);

  // A guide board: the tile of kind list[x * r + c] at (c, r), row by row. No entry phase.
  void CreateCells(const std::vector<int>& list);
  // The saved board when it is not empty (cell by cell, column by column), else a fresh board of
  // values drawn from initCreateList; then the entry phase.
  void CreateCells(const std::vector<ItemInfo>& itemInfos);
  // A new tile at the record's cell, appended to the board; none (and an error line) for a kind
  // that is no DetailType. A dollar tile made from a plain record carries GlobalCfg::guideGold.
  CellItem* LoadItem(const ItemInfo& info);
  CellItem* LoadItem(const DollarInfo& info);
  // Gives the tile back: the host lets go of it, then it leaves cellItemList and is destroyed.
  void EnterPool(CellItem& item);
  // Gives every tile back, from the last to the first; a flying collection is dropped. Refused
  // while a phase plays.
  void ClearCellItems();

  CellItem* GetBaseItem(int column, int row) const;
  const std::vector<std::unique_ptr<CellItem>>& GetCellItemList() const { return cellItemList; }
  std::vector<CellItem*> GetRemainCellItemList(const std::vector<CellItem*>& list) const;
  std::vector<CellItem*> GetDetailTypeList(DetailType type) const;
  // The tile's group without the tile, in the order a breadth-first search reaches it. Refills
  // removesStartPos with the group's positions, the tile's first.
  std::vector<CellItem*> GetLinkItem(CellItem& item);
  // The values a refill draws from after a turn on base value `num`.
  static std::vector<int> GetRandomListByNum(int num);
  void SwapNumItem(CellItem& a, CellItem& b);
  // Orders the tile list by kind, ascending (dollar tiles last); tiles of one kind in any order.
  void SortCellItems();
  // One record per tile, in list order: what the saved board becomes.
  std::vector<ItemInfo> GetCurrItemInfos() const;
  // What a save holds at this moment: the board as it stands (a new board dropping in stands at
  // its cells already), or while a turn plays the board as it was before the turn's tap.
  std::vector<ItemInfo> SavedBoard() const;
  // A dollar tile in every cell, column by column.
  void CreateDollars();
  // More than one number tile is left and none touches one of its own kind: no tap can go on.
  bool IsStranded() const;
  void CreateDollar(int column, int row);

  // A tile's own operations, for the tile components to forward: its new kind (Show(value);
  // refused for a value that is no DetailType) and its new cell at once (SetPos).
  void ShowItem(CellItem& item, int value);
  void SetItemPos(CellItem& item, int column, int row);

  // Starts a turn's collapse: the members of `list` travel along `pathList` (one path each, same
  // order) into `clickItem`, farthest first, maxDis waves in all.
  void MoveToClick(int maxDis, std::vector<std::vector<Point>> pathList,
                   std::vector<CellItem*> list, CellItem& clickItem);
  // Starts a turn at its drop: `list` is removed, the tiles above fall, new tiles refill the
  // columns. `clickItem` is none when a skill removed the tiles.
  void RemainItemsDrop(std::vector<CellItem*> list, CellItem* clickItem);
  // The entry phase of a board: busy until it ends.
  void AllTweenFromTop();
  // The host's motions of the running phase have ended: apply it and go on.
  void OnPhaseEnded();
  const BoardTurn& Turn() const { return turn_; }

  // The HUD's operations. The HUD refuses them itself while the board is busy.
  // A new board in place of this one: every tile is given back, then the host builds the next
  // (OnReset). A group of 2048s does the same. Refused, with an error line, while a phase plays.
  void Restart();
  // The refresh skill: sorts the tile list, moves every tile to its RefreshSkill cell and plays
  // the entry phase. False, with an error line, when the plan does not fit the board (the list
  // stays sorted and nothing moves).
  bool Refresh();
  // The skill waits for the next tile tap, until its window ends the wait.
  void StartSkill(BoardSkill skill);
  void EndSkill(BoardSkill skill);

  // A guide level's dollar collection: every tile, from the last to the first, is hidden and flies.
  // When the last has arrived the level is over: the level grows by one (OnGuideLevelRaised), the
  // next board is built from the host's Origin, then the award of x * y * guideGold is paid
  // (OnGuideLevelEnd).
  void CollectDollars();
  bool IsCollecting() const { return !flights_.empty(); }
  // `item` is compared, not read: a tile given back meanwhile is reported and ignored.
  void OnDollarFlightArrived(const CellItem* item);

  // Settings of the board.
  int x = 5;
  int y = 5;
  std::vector<int> initCreateList{2, 4};

  // The board is busy (a phase runs): taps and captures of the board refuse.
  bool isTweening = false;
  // A skill waits for the next tile tap (StartSkill, EndSkill).
  bool isReplaceSkilling = false;
  bool isKnabSkilling = false;
  // The positions of the last group found, the tapped tile first: where its gold awards start.
  std::vector<glm::vec3> removesStartPos;

 private:
  static bool IsClose(const CellItem& a, const CellItem& b);
  // The part of every tap that reaches the board: the snapshot, or in a guide level the finger.
  void OnTapReached();
  CellItem* CreateItem(const ItemInfo& info, float num);
  void RemoveItem(CellItem& item);
  void HideItem(CellItem& item);

  void RunPhases();
  void EndPhase();
  void BeginWave();
  void BeginDrop();
  void GuideDrop();
  void CreateItemTw();
  void Settle();
  void EndGuideLevel();

  BoardHost& host_;
  std::vector<std::unique_ptr<CellItem>> cellItemList;
  BoardTurn turn_;
  // The tiles whose dollar flights have not arrived yet.
  std::vector<CellItem*> flights_;
  FindPath findPath_;
  bool guideBoard_ = false;
};
