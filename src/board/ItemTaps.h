#pragma once

#include <optional>
#include <vector>

#include "board/Point.h"

class BoardModel;
struct CellItem;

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

// The tap rules shared by every tile. The tile components forward their clicks to these; after a
// tap the tapped CellItem may have left the board (its host heard OnItemEnterPool).
class BaseItemTap {
 public:
  // Hands the tap to a waiting skill, the knapsack first; true when a skill took it.
  static bool IsSkilling(BoardModel& board, CellItem& item);
  // The part of every tap that reaches the board: the snapshot, or in a guide level the finger.
  static void OnButtonClick(BoardModel& board);
};

class NumberItemTap : public BaseItemTap {
 public:
  static TapOutcome OnButtonClick(BoardModel& board, CellItem& item);
  // One path per member of `list`, in its order, from the member to `clickItem`; none when one
  // member cannot reach it.
  static std::optional<std::vector<std::vector<Point>>> FindWays(const BoardModel& board,
                                                                 const std::vector<CellItem*>& list,
                                                                 const CellItem& clickItem);
};

class DollarItemTap : public BaseItemTap {
 public:
  static TapOutcome OnButtonClick(BoardModel& board, CellItem& item);
};
