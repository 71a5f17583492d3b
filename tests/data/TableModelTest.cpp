/*
 * Checks how tables are read into typed rows and looked up, first with small sheets written to a
 * temporary folder, then with the tables the build makes. Instance() loads a table at the first
 * request and keeps it for the life of the game, so a test must write its sheet before that call,
 * and ending the game is what makes a table load again. A failed load gives null and is tried
 * again at the next call. The tests on built tables check the rules that levels, reels and
 * achievements rely on.
 */
#include <gtest/gtest.h>

#include "data/TableAssets.h"
#include "data/achievementData.h"
#include "data/slotsData.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "player/LevelData.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Puts three heading rows before the data: names, types and descriptions. The type is "int"
// throughout, even for the text column pic, which is still read as text. Each data row needs as
// many cells as there are names.
Rows Sheet(std::vector<std::string> names, Rows data) {
  Rows rows = {names, std::vector<std::string>(names.size(), "int"),
               std::vector<std::string>(names.size(), "说明")};
  rows.insert(rows.end(), data.begin(), data.end());
  return rows;
}

// Each test's tables are its app's game's.
class TableModelTest : public test::TableAssets {
 protected:
  void WriteLevels(Rows data) { WriteTable("Level.bytes", Sheet({"Id", "Value"}, data)); }

  // The base class, and with it the temporary folder, is built before the app and destroyed after
  // it.
  engine::App app;
};

TEST_F(TableModelTest, LevelsFollowTheScore) {
  WriteLevels({{"1001", "100"}, {"1002", "200"}, {"1003", "300"}});
  const LevelData* levels = LevelData::Instance();
  ASSERT_NE(levels, nullptr);
  // Table rows start at level 3, so three rows end at level 5.
  EXPECT_EQ(levels->MaxLevel(), 5);
  struct Case {
    int score;
    int level;
    int begins;
  };
  // Value is the span of a level, not its starting score: level 3 covers 0 to 99, level 4 the next
  // 200 points up to 299, and level 5 begins at 300. The last level has no upper end, so 10000
  // stays in it, and a negative score counts as the start of level 3.
  const Case cases[] = {{0, 3, 0},     {99, 3, 0},    {100, 4, 100},   {299, 4, 100},
                        {300, 5, 300}, {599, 5, 300}, {10000, 5, 300}, {-50, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // No case expects -1, so a call that failed to set it would show.
    int begins = -1;
    EXPECT_EQ(levels->GetLevelByScore(c.score, begins), c.level);
    EXPECT_EQ(begins, c.begins);
  }
  // GetCfgLevel turns a level into a row id; level 4 is the second row, 1002.
  ASSERT_NE(levels->Get(LevelData::GetCfgLevel(4)), nullptr);
  EXPECT_EQ(levels->Get(LevelData::GetCfgLevel(4))->Value, 200);
}

TEST_F(TableModelTest, EmptyLevelTableAnswersTheLastGuideLevel) {
  WriteLevels({});
  int begins = -1;
  // Without rows the answer is 2, one below the first level that a table row describes.
  EXPECT_EQ(LevelData::Instance()->GetLevelByScore(500, begins), 2);
  EXPECT_EQ(begins, 0);
}

TEST_F(TableModelTest, RowsKeepFileOrderAndTheLaterOfTwoIdsAnswers) {
  // Id 1 occurs twice: the list keeps both rows in file order, while Get(1) finds the later one
  // with 11.
  WriteLevels({{"3", "30"}, {"1", "10"}, {"2", "20"}, {"1", "11"}});
  const LevelData* levels = LevelData::Instance();
  std::vector<int> ids;
  for (const LevelEntity& row : levels->GetList())
    ids.push_back(row.Id);
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 1}));
  EXPECT_EQ(levels->Get(1)->Value, 11);
  EXPECT_EQ(levels->Get(0), nullptr);
  EXPECT_EQ(levels->Get(4), nullptr);
}

TEST_F(TableModelTest, CellsThatAreNotIntegersAndMissingColumnsReadAsZero) {
  WriteTable(
      "achievement.bytes",
      Sheet({"Id", "Type", "Reward"}, {{"1", "abc", " 25 "}, {"2", "1.5", "+7"}, {"x", "", "-3"}}));
  const auto& rows = achievementData::Instance()->GetList();
  ASSERT_EQ(rows.size(), 3u);
  struct Expected {
    int id, type, target, reward;
  };
  // "abc", "1.5", an empty cell and the absent Target column all read as 0, while blanks around a
  // number and a leading plus are accepted. The row whose id is not a number is kept, with id 0.
  const Expected expected[] = {{1, 0, 0, 25}, {2, 0, 0, 7}, {0, 0, 0, -3}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Id, expected[i].id);
    EXPECT_EQ(rows[i].Type, expected[i].type);
    EXPECT_EQ(rows[i].Target, expected[i].target);
    EXPECT_EQ(rows[i].Reward, expected[i].reward);
  }
}

TEST_F(TableModelTest, SlotsRowsAndAnAbsentPicColumn) {
  WriteTable("slots.data",
             Sheet({"Id", "type", "value", "groupA", "groupB", "groupC", "groupD", "pic"},
                   {{"1", "1", "10", "5", "6", "7", "8", "Slots_Cherry"}}));
  const slotsEntity* row = slotsData::Instance()->Get(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->type, 1);
  EXPECT_EQ(row->value, 10);
  EXPECT_EQ(row->groupA + row->groupB + row->groupC + row->groupD, 26);
  // The sum above would not notice swapped columns, so one of them is also checked alone.
  EXPECT_EQ(row->groupD, 8);
  EXPECT_EQ(row->pic, "Slots_Cherry");

  app.GetContext().EndApplication();  // a new game reads the table again
  WriteTable("slots.data", Sheet({"Id", "type"}, {{"1", "5"}}));
  // A missing column gives no value at all, which differs from an empty text.
  EXPECT_EQ(slotsData::Instance()->Get(1)->pic, std::nullopt);
}

TEST_F(TableModelTest, InstanceLoadsOnceAndRetriesAfterAFailure) {
  engine::LogCapture log;
  // No level table has been written yet. The failure is logged with the table's path and not
  // remembered, so the call after WriteLevels succeeds.
  EXPECT_EQ(LevelData::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Data/Level"));

  WriteLevels({{"1001", "100"}});
  const LevelData* first = LevelData::Instance();
  ASSERT_NE(first, nullptr);
  // Loaded once: a changed file is not read again.
  WriteLevels({{"1001", "100"}, {"1002", "200"}});
  EXPECT_EQ(LevelData::Instance(), first);
  EXPECT_EQ(first->GetList().size(), 1u);
}

// The tables the build makes from assets/Data/src.
class ShippedTablesTest : public testing::Test {
 protected:
  // This fixture does not derive from TableAssets, so the asset folders are not redirected.
  engine::App app;
};

TEST_F(ShippedTablesTest, LevelsRunFrom1001WithGrowingSpans) {
  const LevelData* levels = LevelData::Instance();
  ASSERT_NE(levels, nullptr);
  const auto& rows = levels->GetList();
  ASSERT_GE(rows.size(), 10u);
  // A turn pays roughly 10 to 30 points: the first level should take minutes, not seconds.
  EXPECT_GE(rows.front().Value, 300);
  EXPECT_LE(rows.front().Value, 1000);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Ids without gaps put level i + 3 in row i.
    EXPECT_EQ(rows[i].Id, 1001 + static_cast<int>(i));
    if (i > 0) {
      EXPECT_GE(rows[i].Value, rows[i - 1].Value);
    }
  }
}

TEST_F(ShippedTablesTest, SlotsLandOnTheDrawnSymbol) {
  const slotsData* slots = slotsData::Instance();
  ASSERT_NE(slots, nullptr);
  const auto& rows = slots->GetList();
  // The last row, the only one of type 5, is not counted as a picture. An empty table would wrap
  // round to a huge count and fail the check below.
  const size_t picCount = rows.size() - 1;
  // The reels show the symbols in id order and stop on the drawn one only for these counts.
  EXPECT_TRUE(picCount == 3 || picCount == 6 || picCount == 12 || picCount == 24) << picCount;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Id, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i].type == 5, i + 1 == rows.size());
    EXPECT_TRUE(rows[i].pic.has_value() && !rows[i].pic->empty());
  }
  // Goes through the four weight columns by member pointer; a column adding up to 0 would leave
  // nothing to draw.
  for (auto weight :
       {&slotsEntity::groupA, &slotsEntity::groupB, &slotsEntity::groupC, &slotsEntity::groupD}) {
    int total = 0;
    for (const slotsEntity& row : rows)
      total += row.*weight;
    EXPECT_GT(total, 0);
  }
}

TEST_F(ShippedTablesTest, AchievementsAreReachable) {
  const achievementData* achievements = achievementData::Instance();
  const LevelData* levels = LevelData::Instance();
  ASSERT_NE(achievements, nullptr);
  ASSERT_NE(levels, nullptr);
  // 64 bits wide, so that adding up many int spans cannot overflow.
  int64_t totalScore = 0;
  for (const LevelEntity& row : levels->GetList())
    totalScore += row.Value;
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(achievements->GetList().empty());
  for (const achievementEntity& row : achievements->GetList()) {
    SCOPED_TRACE(row.Id);
    EXPECT_GE(row.Type, 1);
    EXPECT_LE(row.Type, 3);
    EXPECT_GT(row.Target, 0);
    EXPECT_GT(row.Reward, 0);
    // "Pass level N" is claimable above N, so N must be below the last level.
    if (row.Type == 1) {
      EXPECT_LT(row.Target, levels->MaxLevel());
    }
    if (row.Type == 2) {
      // A type 2 target may not exceed the spans of all levels added together.
      EXPECT_LE(row.Target, totalScore);
    }
  }
}

}  // namespace
