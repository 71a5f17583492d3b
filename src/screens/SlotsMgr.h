#pragma once

#include <vector>

#include "core/Singleton.h"
#include "data/slotsData.h"

// The weight column of a draw.
enum class SlotsGroup : int { groupA = 0, groupB = 1, groupC = 2, groupD = 3 };

// Draws slots outcomes from the slots table by weight. No state.
class SlotsMgr : public Singleton<SlotsMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Part<SlotsMgr> Game::*kInGame = &Game::slotsMachine;

  // The type of the losing row.
  static constexpr int kLoseType = 5;

  // The weights of every row in the group's column, in table order; empty for a group outside
  // 0..3 or without a table.
  std::vector<int> GetGroupList(SlotsGroup group) const;
  // One row drawn by weight (rows of weight 0 never); the row of id 1 when every weight is 0.
  // Nullptr only without a table.
  const slotsEntity* GetSlotsAwardData(SlotsGroup group) const;
  // The row whose cumulative weight first reaches `a` (1..sum); the row of id 1 when none does.
  const slotsEntity* PickByWeight(SlotsGroup group, int a) const;
  // A spin: the drawn row three times (a win), or, when the losing row is drawn, three different
  // rows at random, never the table's last row. Empty only without a table.
  std::vector<slotsEntity> GetSlotsList(SlotsGroup group) const;
};
