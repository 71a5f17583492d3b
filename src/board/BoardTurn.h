#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "board/ItemInfo.h"
#include "board/Point.h"

struct CellItem;

// The board's motion phases, in the order a turn plays them. `Entry` is a new board dropping in.
enum class BoardPhase { None, Entry, Collapse, Drop, Refill };

// A collapse move: the tile moves one cell, to (x, y), the second cell of its path.
struct ItemMove {
  CellItem* item = nullptr;
  int x = 0;
  int y = 0;
};

// A remaining tile that falls `rows` rows; its row grows by that when the drop ends.
struct ItemFall {
  CellItem* item = nullptr;
  int rows = 0;
};

// A refill tile: already at its cell in the model, it enters on the screen from `startRow`.
struct NewItem {
  CellItem* item = nullptr;
  int startRow = 0;
};

struct GoldAward {
  int gold = 0;
  glm::vec3 startPos{0.0f};
};

// What a settled turn pays: the score gain first, then each gold award in order.
struct TurnYield {
  int scoreGain = 0;
  std::vector<GoldAward> goldAwards;
};

// One dollar tile's flight in a guide level's collection; its arrival gives the tile back.
struct DollarFlight {
  CellItem* item = nullptr;
  float num = 0;
  glm::vec3 startPos{0.0f};
};

// The running phase and what it moves. The pointers are valid while the phase runs.
struct BoardTurn {
  BoardPhase phase = BoardPhase::None;
  // The board as it stood when the turn's tap came: what a save holds until the turn ends.
  std::vector<ItemInfo> before;
  // The tapped tile; none for a tile the knapsack skill removes.
  CellItem* clickItem = nullptr;
  // The removed tiles (the group without the tapped tile), in group order.
  std::vector<CellItem*> list;
  // One path per member of `list`, in the same order.
  std::vector<std::vector<Point>> pathList;
  int maxDis = 0;

  // Collapse: the number of steps of this wave's members, and their moves in group order.
  int wave = 0;
  std::vector<ItemMove> moves;
  // Drop: the removed tiles by column, columns in the order they first appear in `list`.
  std::vector<std::pair<int, std::vector<CellItem*>>> removedByColumn;
  std::vector<ItemFall> falls;
  // Refill: the new tiles in creation order.
  std::vector<NewItem> newItems;
};
