#pragma once

#include "data/AbstractDBModel.h"

// One achievement: a one-time gold reward for a condition.
struct achievementEntity : AbstractEntity {
  // 1 pass level Target, 2 reach Target points of score, 3 use skills Target times; any other
  // value never becomes claimable.
  int32_t Type = 0;
  int32_t Target = 0;
  // Gold credited when claimed.
  int32_t Reward = 0;
};

// The achievement table "Data/achievement".
class achievementData : public AbstractDBModel<achievementData, achievementEntity> {
 public:
  // Its place in the game.
  static constexpr engine::Part<TableSlot<achievementData>> Game::*kInGame =
      &Game::achievementTable;

 protected:
  std::string FileName() const override { return "achievement"; }
  achievementEntity MakeEntity(const GameDataTableParser& parse) const override;

 private:
  friend class AbstractDBModel<achievementData, achievementEntity>;
  achievementData() = default;
};
