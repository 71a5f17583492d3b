#include "player/LevelData.h"

#include "util/text/StringUtil.h"

int LevelData::MaxLevel() const {
  return static_cast<int>(GetList().size()) + 2;
}

int LevelData::GetLevelByScore(int score, int& preTotalScore) const {
  preTotalScore = 0;
  // 64 bits: the spans of a long table may add up past the range of int.
  int64_t sum = 0;
  const std::vector<LevelEntity>& rows = GetList();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Every earlier sum was at most the score, so this fits in an int.
    preTotalScore = static_cast<int>(sum);
    sum += rows[i].Value;
    if (sum > score)
      return static_cast<int>(i) + 3;
  }
  return MaxLevel();
}

LevelEntity LevelData::MakeEntity(const GameDataTableParser& parse) const {
  LevelEntity entity;
  entity.Id = StringUtil::ToInt(parse.GetFieldValue("Id"));
  entity.Value = StringUtil::ToInt(parse.GetFieldValue("Value"));
  return entity;
}
