#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardHost.h"
#include "board/BoardModel.h"
#include "engine/app/Random.h"
#include "engine/loop/App.h"
#include "util/debug/Print.h"

namespace test {

// Checkerboard of 64s and 128s (no group anywhere), row by row, with `value` at the cells
// (column, row).
inline std::vector<int> Filler(int value = 0, const std::vector<std::pair<int, int>>& cells = {}) {
  std::vector<int> kinds;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c)
      kinds.push_back((c + r) % 2 == 0 ? 64 : 128);
  }
  for (const auto& [c, r] : cells)
    kinds[static_cast<size_t>(r * 5 + c)] = value;
  return kinds;
}

struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

inline Cell CellOf(const CellItem& item) {
  return {item.x, item.y};
}

// A phase as the host saw it, in values that outlive the turn.
struct PhaseRecord {
  struct Move {
    Cell from;
    Cell to;
    bool operator==(const Move&) const = default;
  };
  struct Fall {
    Cell from;
    int rows = 0;
    bool operator==(const Fall&) const = default;
  };
  struct New {
    int kind = 0;
    Cell cell;
    int startRow = 0;
  };
  BoardPhase phase = BoardPhase::None;
  int wave = 0;
  std::vector<Move> moves;
  std::vector<Fall> falls;
  std::vector<New> newItems;
};

// Records what the board asks of its screen. With `motions` set, phases and flights wait for the
// test to end them; otherwise the board runs through at once. Its reset and knapsack answers do
// what the board screen and the knapsack panel do.
class RecordingHost : public BoardHost {
 public:
  BoardModel* board = nullptr;
  bool guide = false;
  bool motions = false;
  // What a board after a guide level's end is built from; none builds none.
  std::optional<BoardOrigin> origin;

  std::vector<PhaseRecord> phases;
  std::vector<std::vector<ItemInfo>> snapshots;
  std::vector<TurnYield> yields;
  std::vector<DollarFlight> flights;
  // The other calls in order: "finger 0", "reset", "knapsack", "replace", "guide end 1250",
  // "stranded".
  std::vector<std::string> calls;
  std::vector<ItemInfo> loaded;
  std::vector<ItemInfo> givenBack;
  // How many tiles stood when the level was raised and when each guide end's gold came.
  std::vector<size_t> tilesAtLevelRaise;
  std::vector<size_t> tilesAtGuideEnd;

  void Forget() {
    phases.clear();
    snapshots.clear();
    yields.clear();
    flights.clear();
    calls.clear();
    loaded.clear();
    givenBack.clear();
    tilesAtLevelRaise.clear();
    tilesAtGuideEnd.clear();
  }

  void OnItemLoaded(CellItem& item) override { loaded.push_back(item.ToItemInfo()); }
  void OnItemEnterPool(CellItem& item) override { givenBack.push_back(item.ToItemInfo()); }

  bool PlayPhase(const BoardTurn& turn) override {
    PhaseRecord record;
    record.phase = turn.phase;
    record.wave = turn.wave;
    for (const ItemMove& move : turn.moves) {
      record.moves.push_back({CellOf(*move.item), {move.x, move.y}});
    }
    for (const ItemFall& fall : turn.falls)
      record.falls.push_back({CellOf(*fall.item), fall.rows});
    for (const NewItem& item : turn.newItems) {
      record.newItems.push_back({item.item->Id(), CellOf(*item.item), item.startRow});
    }
    phases.push_back(record);
    return motions;
  }
  bool PlayDollarFlights(const std::vector<DollarFlight>& started) override {
    flights = started;
    return motions;
  }

  bool IsGuideLevel() const override { return guide; }
  std::optional<BoardOrigin> Origin() const override { return origin; }
  void OnGuideLevelRaised() override {
    tilesAtLevelRaise.push_back(board->GetCellItemList().size());
  }
  void OnSnapshot(const std::vector<ItemInfo>& itemInfos) override {
    snapshots.push_back(itemInfos);
  }
  void ShowOrHideFinger(bool isShow) override {
    calls.push_back(std::string("finger ") + (isShow ? "1" : "0"));
  }
  void OnReset() override {
    calls.push_back("reset");
    board->CreateCells(std::vector<ItemInfo>{});
  }
  void OnKnapsackStarted() override {
    calls.push_back("knapsack");
    board->isKnabSkilling = false;
  }
  void OnReplaceTap(CellItem& /*item*/) override { calls.push_back("replace"); }
  void OnTurnSettled(const TurnYield& yield) override { yields.push_back(yield); }
  void OnGuideLevelEnd(int gold) override {
    calls.push_back("guide end " + std::to_string(gold));
    tilesAtGuideEnd.push_back(board->GetCellItemList().size());
  }
  void OnGuideBoardStranded() override { calls.push_back("stranded"); }
};

// A board with a recording host. Boards are built row by row from a filler of 64s and 128s in
// a checkerboard, so no two filler tiles form a group.
class BoardFixture : public testing::Test {
 protected:
  void SetUp() override {
    host.board = &board;
    engine::Random::Seed(7);
    Print::SetEnabled(true);
  }

  static std::vector<int> Filler() {
    std::vector<int> values;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c)
        values.push_back((c + r) % 2 == 0 ? 64 : 128);
    }
    return values;
  }
  // The filler with the given cells set to `value`.
  void Build(int value, const std::vector<Cell>& cells) {
    std::vector<int> values = Filler();
    for (const Cell& cell : cells)
      values[static_cast<size_t>(cell.y * 5 + cell.x)] = value;
    board.CreateCells(values);
    host.loaded.clear();
  }
  CellItem& At(int x, int y) {
    CellItem* item = board.GetBaseItem(x, y);
    EXPECT_NE(item, nullptr) << "no tile at (" << x << ", " << y << ")";
    return *item;
  }
  // The kinds row by row; 0 for an empty cell, -1 for a cell holding more than one tile.
  std::vector<int> Kinds() const {
    std::vector<int> kinds(25, 0);
    for (const auto& item : board.GetCellItemList()) {
      int& kind = kinds[static_cast<size_t>(item->y * 5 + item->x)];
      kind = kind == 0 ? item->Id() : -1;
    }
    return kinds;
  }
  bool Full() const {
    for (int kind : Kinds()) {
      if (kind <= 0)
        return false;
    }
    return board.GetCellItemList().size() == 25;
  }

  // First: the board and its host live in this app's game and end before it.
  engine::App app;
  RecordingHost host;
  BoardModel board{host};
};

}  // namespace test
