/*
 * Checks how achievements are divided into claimable, unfinished and claimed ones, and the texts
 * shown for them. The fixture installs a table of four rows, one for each type; the tests set
 * level, score and skill count through DataMgr and then ask AchiveMgr, which judges by that state.
 * Results are compared as lists of Ids in table order.
 */
#include "screens/AchiveMgr.h"

#include <gtest/gtest.h>

#include "player/PlayerFixture.h"
#include "res/Lang.h"

namespace {

class AchiveMgrTest : public test::PlayerFixture {
 protected:
  AchiveMgrTest() {
    // Runs after the base constructor has written its start tables and before a test first reads
    // the rows, so these are the ones used. Type 4 has no condition; its target of 0 shows that
    // even a target met from the start does not make it claimable.
    test::WriteFile(generated_ / "Data" / "achievement.bytes",
                    test::TableBytes({{"Id", "Type", "Target", "Reward"},
                                      {"int", "int", "int", "int"},
                                      {"编号", "类型", "目标", "奖励"},
                                      {"1", "1", "5", "50"},
                                      {"2", "2", "1000", "80"},
                                      {"3", "3", "2", "30"},
                                      {"4", "4", "0", "999"}}));
  }

  static std::vector<int> Ids(const std::vector<const achievementEntity*>& list) {
    std::vector<int> ids;
    for (const achievementEntity* entity : list)
      ids.push_back(entity->Id);
    return ids;
  }
};

TEST_F(AchiveMgrTest, ConditionsHoldAtTheirThresholds) {
  // The level has to exceed its target while the other two need only equal theirs: level 5 does
  // not meet a target of 5 but level 6 does, whereas a score of 1000 meets 1000 and 2 uses meet 2.
  struct Case {
    const char* name;
    int level, score, usedSkills;
    std::vector<int> canGet, doing;
  };
  // Setting the score moves the level; the level is set after it.
  const Case cases[] = {
      {"nothing reached", 5, 999, 1, {}, {1, 2, 3, 4}},
      {"level above the target", 6, 0, 0, {1}, {2, 3, 4}},
      {"score exactly the target", 3, 1000, 0, {2}, {1, 3, 4}},
      {"skills used as often as the target", 3, 0, 2, {3}, {1, 2, 4}},
      {"all reached; type 4 never", 50, 100000, 99, {1, 2, 3}, {4}},
  };
  DataMgr& data = DataMgr::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.SetCurrScore(c.score);
    data.SetCurrLevel(c.level);
    data.SetUsedSkillCount(c.usedSkills);
    std::vector<const achievementEntity*> canGet, doing;
    AchiveMgr::Instance().GetCanGetAndDoingList(&canGet, &doing);
    EXPECT_EQ(Ids(canGet), c.canGet);
    EXPECT_EQ(Ids(doing), c.doing);
  }
}

// Each language counts and writes numbers its own way: one skill reads differently from two.
TEST_F(AchiveMgrTest, ConditionTextsReadNaturallyInEachLanguage) {
  struct Case {
    const char* language;
    int type, target;
    const char* text;
  };
  const Case cases[] = {
      {"en", 1, 5, "Pass level 5"},
      {"en", 2, 12500, "Reach a score of 12,500"},
      {"en", 3, 1, "Use a skill once"},
      {"en", 3, 2, "Use skills 2 times"},
      {"en", 4, 0, ""},
      {"zh", 1, 5, "通过第 5 级"},
      {"zh", 2, 12500, "分数达到 12500"},
      {"zh", 3, 1, "使用技能 1 次"},
      {"zh", 3, 2, "使用技能 2 次"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.text);
    ASSERT_TRUE(Lang::Use(c.language));
    // Built by hand with only Type and Target set, because the text depends on nothing else.
    achievementEntity entity;
    entity.Type = c.type;
    entity.Target = c.target;
    EXPECT_EQ(AchiveMgr::ConditionText(entity), c.text);
  }
}

TEST_F(AchiveMgrTest, ProgressCountsTowardsTheTargetAndStopsThere) {
  // Rows keep the order of the table, so indexes 0 to 3 are Ids 1 to 4.
  const auto& rows = achievementData::Instance()->GetList();
  struct Case {
    int level, score, usedSkills;
    const char* levels;
    const char* scores;
    const char* skills;
  };
  // Passed levels are one fewer than the current level: level 3 shows 2 / 5, and level 40 would
  // give 39 but stops at 5. The bar is thus full from level 6, just when the achievement can be
  // claimed.
  const Case cases[] = {
      {1, 0, 0, "0 / 5", "0 / 1,000", "0 / 2"},
      {3, 350, 1, "2 / 5", "350 / 1,000", "1 / 2"},
      {40, 99999, 7, "5 / 5", "1,000 / 1,000", "2 / 2"},
  };
  DataMgr& data = DataMgr::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    data.SetCurrScore(c.score);
    data.SetCurrLevel(c.level);
    data.SetUsedSkillCount(c.usedSkills);
    EXPECT_EQ(AchiveMgr::ProgressText(rows[0]), c.levels) << "levels passed";
    EXPECT_EQ(AchiveMgr::ProgressText(rows[1]), c.scores);
    EXPECT_EQ(AchiveMgr::ProgressText(rows[2]), c.skills);
    EXPECT_EQ(AchiveMgr::ProgressText(rows[3]), "");
  }
}

TEST_F(AchiveMgrTest, ClaimedIdsLeaveBothListsAndUnknownOnesAreIgnored) {
  DataMgr& data = DataMgr::Instance();
  data.SetCurrLevel(9);
  // 77 is not in the table and has no effect. Level 9 would make achievement 1 claimable, but its
  // claimed Id keeps it out.
  data.playerInfo.gotAchiveIds = {77, 1, 3};
  EXPECT_EQ(AchiveMgr::Instance().GetExcludeGot(), (std::vector<int>{2, 4}));

  std::vector<const achievementEntity*> doing;
  AchiveMgr::Instance().GetCanGetAndDoingList(nullptr, &doing);
  EXPECT_EQ(Ids(doing), (std::vector<int>{2, 4})) << "a missing list drops its achievements";
}

}  // namespace
