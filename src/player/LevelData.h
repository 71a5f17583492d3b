#pragma once

#include "data/AbstractDBModel.h"

// A row of the level table: the score span of one level, from level 3 on (id = level + 998).
struct LevelEntity : AbstractEntity {
  int32_t Value = 0;
};

// The level table "Data/Level". Each row is the span of one level; a level begins where the
// spans of all earlier levels add up.
class LevelData : public AbstractDBModel<LevelData, LevelEntity> {
 public:
  // Its place in the game.
  static constexpr engine::Part<TableSlot<LevelData>> Game::*kInGame = &Game::levelTable;

  // The level of the last row (rows + 2), the highest level the score can reach.
  int MaxLevel() const;
  // The row id of a level.
  static int GetCfgLevel(int level) { return level + 998; }
  // The level the score lies in and, in preTotalScore, the score at which that level begins.
  // A score equal to a level's end belongs to the next level; past the total of all spans the
  // answer stays MaxLevel.
  int GetLevelByScore(int score, int& preTotalScore) const;

 protected:
  std::string FileName() const override { return "Level"; }
  LevelEntity MakeEntity(const GameDataTableParser& parse) const override;

 private:
  friend class AbstractDBModel<LevelData, LevelEntity>;
  LevelData() = default;
};
