#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/achievementData.h"

// Sorts the unclaimed achievements into claimable and in progress, from the profile as it is
// now. Holds no state: progress is decided afresh at every call.
class AchiveMgr : public Singleton<AchiveMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Part<AchiveMgr> Game::*kInGame = &Game::achievements;
  // Made by the game, on the first Instance().
  AchiveMgr() = default;

  // The ids of the table's rows, in table order, that the profile has not claimed.
  std::vector<int> GetExcludeGot() const;
  // Appends every unclaimed achievement, in table order, to canGetList when its condition holds
  // and to doingList otherwise; a null list drops those achievements.
  void GetCanGetAndDoingList(std::vector<const achievementEntity*>* canGetList,
                             std::vector<const achievementEntity*>* doingList) const;

  // What reaching the target takes, in the current language: "Pass level 3", "Reach a score of
  // 1,000", "Use a skill once" / "Use skills 10 times"; empty for another type.
  static std::string ConditionText(const achievementEntity& entity);
  // Whether the condition holds now; never for a type other than 1, 2, 3.
  static bool IsCanGet(const achievementEntity& entity);
  // How far the profile is towards the target, as "350 / 1,000" (levels passed, score, skills
  // used; at most the target); empty for another type.
  static std::string ProgressText(const achievementEntity& entity);
};
