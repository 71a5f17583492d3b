/*
 * Judges achievement rows against the profile's live totals and words them for display. A row's
 * Type picks the measure: 1 is levels, 2 score, 3 skills used. The switches in ConditionText,
 * ProgressText and IsCanGet each carry that mapping, so a new type has to be added to all three.
 * Rows whose id is in the profile's gotAchiveIds are left out of the lists, so a claim shows at
 * the next call.
 */
#include "screens/AchiveMgr.h"

#include <algorithm>

#include "player/DataMgr.h"
#include "res/Lang.h"

namespace {

bool IsGot(const std::vector<int>& got, int id) {
  return std::find(got.begin(), got.end(), id) != got.end();
}

}  // namespace

std::vector<int> AchiveMgr::GetExcludeGot() const {
  std::vector<int> ids;
  const achievementData* table = achievementData::Instance();
  // With no table the result is empty, which a caller cannot tell from everything being claimed.
  if (table == nullptr)
    return ids;
  const std::vector<int>& got = DataMgr::Instance().playerInfo.gotAchiveIds;
  for (const achievementEntity& entity : table->GetList()) {
    if (!IsGot(got, entity.Id))
      ids.push_back(entity.Id);
  }
  return ids;
}

void AchiveMgr::GetCanGetAndDoingList(std::vector<const achievementEntity*>* canGetList,
                                      std::vector<const achievementEntity*>* doingList) const {
  const achievementData* table = achievementData::Instance();
  if (table == nullptr)
    return;
  const std::vector<int>& got = DataMgr::Instance().playerInfo.gotAchiveIds;
  for (const achievementEntity& entity : table->GetList()) {
    // This test comes first because a claimed row usually still meets its condition and would be
    // listed as claimable again.
    if (IsGot(got, entity.Id))
      continue;
    // A row of an unlisted type fails IsCanGet, so it lands in doingList with empty texts.
    std::vector<const achievementEntity*>* list = IsCanGet(entity) ? canGetList : doingList;
    if (list != nullptr)
      list->push_back(&entity);
  }
}

std::string AchiveMgr::ConditionText(const achievementEntity& entity) {
  switch (entity.Type) {
    case 1:
      return Lang::Format("achievements.level", {Lang::Number(entity.Target)});
    case 2:
      return Lang::Format("achievements.score", {Lang::Number(entity.Target)});
    case 3:
      return Lang::Plural("achievements.skills", entity.Target);
    default:
      return {};
  }
}

std::string AchiveMgr::ProgressText(const achievementEntity& entity) {
  const DataMgr& data = DataMgr::Instance();
  long long done = 0;
  switch (entity.Type) {
    case 1:
      // The current level is not passed yet, hence one less: at level 4 a target of 3 reads "3 /
      // 3", the same point at which IsCanGet turns true.
      done = static_cast<long long>(data.CurrLevel()) - 1;
      break;
    case 2:
      done = data.CurrScore();
      break;
    case 3:
      done = data.UsedSkillCount();
      break;
    default:
      return {};
  }
  const long long target = entity.Target;
  // A score of 1,200 for a target of 1,000 reads "1,000 / 1,000". The inner max keeps the upper
  // bound from falling below 0, since std::clamp is undefined when its bounds cross.
  return Lang::Format(
      "achievements.progress",
      {Lang::Number(std::clamp(done, 0LL, std::max(target, 0LL))), Lang::Number(target)});
}

bool AchiveMgr::IsCanGet(const achievementEntity& entity) {
  const DataMgr& data = DataMgr::Instance();
  switch (entity.Type) {
    case 1:
      // Strictly greater, because a target of 3 means level 3 is finished, so the current level
      // must be at least 4.
      return data.CurrLevel() > entity.Target;
    case 2:
      return data.CurrScore() >= entity.Target;
    case 3:
      return data.UsedSkillCount() >= entity.Target;
    default:
      return false;
  }
}
