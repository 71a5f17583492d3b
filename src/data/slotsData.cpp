/*
 * Builds one slotsEntity from a table parser, reading cells by column name and converting the
 * numeric ones with StringUtil::ToInt.
 */
#include "data/slotsData.h"

#include "util/text/StringUtil.h"

slotsEntity slotsData::MakeEntity(const GameDataTableParser& parse) const {
  slotsEntity entity;
  entity.Id = StringUtil::ToInt(parse.GetFieldValue("Id"));
  entity.type = StringUtil::ToInt(parse.GetFieldValue("type"));
  entity.value = StringUtil::ToInt(parse.GetFieldValue("value"));
  entity.groupA = StringUtil::ToInt(parse.GetFieldValue("groupA"));
  entity.groupB = StringUtil::ToInt(parse.GetFieldValue("groupB"));
  entity.groupC = StringUtil::ToInt(parse.GetFieldValue("groupC"));
  entity.groupD = StringUtil::ToInt(parse.GetFieldValue("groupD"));
  // Kept as the optional it is, so a missing column stays distinct from text.
  entity.pic = parse.GetFieldValue("pic");
  return entity;
}
