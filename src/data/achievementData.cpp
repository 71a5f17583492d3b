/*
 * Builds one achievementEntity from a table parser, looking up each cell by its column name and
 * converting it with StringUtil::ToInt.
 */
#include "data/achievementData.h"

#include "util/text/StringUtil.h"

achievementEntity achievementData::MakeEntity(const GameDataTableParser& parse) const {
  achievementEntity entity;
  entity.Id = StringUtil::ToInt(parse.GetFieldValue("Id"));
  entity.Type = StringUtil::ToInt(parse.GetFieldValue("Type"));
  entity.Target = StringUtil::ToInt(parse.GetFieldValue("Target"));
  entity.Reward = StringUtil::ToInt(parse.GetFieldValue("Reward"));
  return entity;
}
