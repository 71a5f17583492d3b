#pragma once

#include <optional>

#include "data/AbstractDBModel.h"

// One symbol of the slots reels. Ids run 1..n in file order; the last row (type 5) is the
// losing outcome and never shows on the reels.
struct slotsEntity : AbstractEntity {
  // 5 marks the losing outcome; any other value is a winning symbol.
  int32_t type = 0;
  int32_t value = 0;
  // Draw weights of the four weight groups.
  int32_t groupA = 0;
  int32_t groupB = 0;
  int32_t groupC = 0;
  int32_t groupD = 0;
  // The symbol's sprite in the atlas "Slots"; nothing when the table has no "pic" column.
  std::optional<std::string> pic;
};

// The slots table "Data/slots.data".
class slotsData : public AbstractDBModel<slotsData, slotsEntity> {
 public:
  // Its place in the game.
  static constexpr engine::Part<TableSlot<slotsData>> Game::*kInGame = &Game::slotsTable;

 protected:
  std::string FileName() const override { return "slots.data"; }
  slotsEntity MakeEntity(const GameDataTableParser& parse) const override;

 private:
  friend class AbstractDBModel<slotsData, slotsEntity>;
  slotsData() = default;
};
