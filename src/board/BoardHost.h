#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/BoardTurn.h"
#include "board/CellItem.h"
#include "board/ItemInfo.h"

// Where a new board comes from, as the profile stands when it is built.
struct BoardOrigin {
  // The current level, when it is a guide level.
  std::optional<int> guideLevel;
  // The profile's saved board.
  std::vector<ItemInfo> savedBoard;
};

// What the board model asks of the screen that holds it. Tile calls follow the model's change.
// The defaults play no motion and keep nothing, so a bare host runs the board without a screen.
class BoardHost {
 public:
  virtual ~BoardHost() = default;

  // A new tile stands at its cell.
  virtual void OnItemLoaded(CellItem& /*item*/) {}
  // The tile's kind changed.
  virtual void OnItemShown(CellItem& /*item*/) {}
  // The tapped tile has doubled (after OnItemShown): the moment of the merge.
  virtual void OnItemMerged(CellItem& /*item*/) {}
  // The tile's cell changed at once.
  virtual void OnItemMoved(CellItem& /*item*/) {}
  virtual void OnItemHidden(CellItem& /*item*/) {}
  // The tile leaves the board; no later call names it.
  virtual void OnItemEnterPool(CellItem& /*item*/) {}
  // Where a tile stands when it stands at (column, row): its anchored position.
  virtual glm::vec2 GetPos(int column, int row) const {
    return {static_cast<float>(column), -static_cast<float>(row)};
  }
  // Where the gold awards of the tile's cell start.
  virtual glm::vec3 GetWorldPos(const CellItem& item) const {
    return {static_cast<float>(item.x), -static_cast<float>(item.y), 0.0f};
  }

  // Play `turn.phase`'s motions and return true, then call BoardModel::OnPhaseEnded once they have
  // all ended (not from inside this call); return false for none, and the board goes on at once.
  virtual bool PlayPhase(const BoardTurn& /*turn*/) { return false; }
  // Start the flights and return true, then call BoardModel::OnDollarFlightArrived for each one as
  // it arrives; false for none, and every flight arrives at once.
  virtual bool PlayDollarFlights(const std::vector<DollarFlight>& /*flights*/) { return false; }

  // A tile's button was clicked, before the board acts on the tap.
  virtual void OnItemClicked(const CellItem& /*item*/) {}
  // The tap on this number tile found no group: nothing changed.
  virtual void OnTapRefused(CellItem& /*item*/) {}

  virtual bool IsGuideLevel() const { return false; }
  // What the next board is built from after a guide level's end; none builds none.
  virtual std::optional<BoardOrigin> Origin() const { return std::nullopt; }
  // The saved board becomes `itemInfos` (the board before the turn that starts).
  virtual void OnSnapshot(const std::vector<ItemInfo>& /*itemInfos*/) {}
  virtual void ShowOrHideFinger(bool /*isShow*/) {}
  // The board was cleared for a new one (a group of 2048s, the HUD's restart): empty the saved
  // board and build the next.
  virtual void OnReset() {}
  // The knapsack skill has taken its tap: close its panel.
  virtual void OnKnapsackStarted() {}
  // The replace skill has taken this tile's tap: offer it to the replace panel.
  virtual void OnReplaceTap(CellItem& /*item*/) {}
  // A turn settles: apply its yields, in order. The removed tiles are given back after this.
  virtual void OnTurnSettled(const TurnYield& /*yield*/) {}
  // The last dollar flight has arrived: the profile's level grows by one.
  virtual void OnGuideLevelRaised() {}
  // The next level's board stands: `gold` is added.
  virtual void OnGuideLevelEnd(int /*gold*/) {}
  // A guide turn left tiles that no tap can merge: without refill the level cannot be finished.
  virtual void OnGuideBoardStranded() {}
};
