/*
 * Checks how the player's profile is created, changed, saved, read back and repaired. A test
 * changes the live record or puts text in the store, starts the manager with Instance() or
 * Restart(), and compares the record in memory, the stored profile and the log. Stored text has to
 * be in place before the manager starts, since it is read at that point. Changes to score, level
 * and balances are followed through the fixture's journal of events. Loads that cannot use the
 * stored text, or have to alter it, are also checked for what they keep of the old data.
 */
#include "player/DataMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "player/PlayerFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Journal = std::vector<std::string>;

using DataMgrTest = test::PlayerFixture;

TEST_F(DataMgrTest, AFirstStartMakesANewProfileAtGuideLevelOne) {
  // The times are compared for equality, so this relies on the fixture's clock standing still
  // between here and the start of the manager.
  const DateTime start = DateTime::Now();
  const PlayerInfo& info = DataMgr::Instance().playerInfo;
  EXPECT_EQ(info.currLevel, 1);
  EXPECT_EQ(info.loginDay, 1);
  EXPECT_EQ(info.firstLoginDateTime, start);
  EXPECT_EQ(info.lastLoginDateTime, start);
  EXPECT_TRUE(info.lastExitDateTime.IsEmpty());
  EXPECT_TRUE(info.itemInfos.empty());
  EXPECT_EQ(info.maxLevel, 4);
  EXPECT_EQ(info.maxNum, 4);
  EXPECT_EQ(info.effectVolume, 0.5);
  EXPECT_EQ(info.bgVolume, 0.5);
  EXPECT_EQ(info.initVersion, engine::AppFacts::Version());
  EXPECT_EQ(info.preVersion, engine::AppFacts::Version());
  EXPECT_TRUE(DataMgr::Instance().isGuideLevel());
}

TEST_F(DataMgrTest, TheFirstSaveComesAfterAMinuteOfGameTime) {
  const PlayerInfo created = DataMgr::Instance().playerInfo;
  // 119 frames of half a second make 59.5 seconds, just short of the minute, and one more makes
  // 60. The saved profile equals the copy taken at the start, so the passing of time alone changes
  // nothing in it.
  Frames(119, 0.5);
  EXPECT_FALSE(StoredProfile().has_value());
  Frames(1, 0.5);
  EXPECT_EQ(StoredProfile(), created);
}

// A day counts when the calendar date is later than that of the last counted login, not after 24
// hours: two seconds across midnight raise loginDay from 1 to 2. The last login moves together
// with the count. After the clock goes back it stays at 2026-03-12T09:00, so the start at 23:00 on
// that date adds nothing and the one on 03-13 makes 4.
TEST_F(DataMgrTest, OnlyAStartOnALaterCalendarDayCountsADay) {
  struct Case {
    const char* restartAt;
    int loginDay;
    const char* lastLogin;  // nothing: the first login
  };
  // Each start follows the one above it.
  const Case cases[] = {
      {"2026-03-10T23:59:59", 1, nullptr},
      {"2026-03-11T00:00:01", 2, "2026-03-11T00:00:01"},
      {"2026-03-12T09:00:00", 3, "2026-03-12T09:00:00"},
      // A clock set back counts no day, however often the game starts.
      {"2026-03-11T12:00:00", 3, "2026-03-12T09:00:00"},
      {"2025-01-01T09:00:00", 3, "2026-03-12T09:00:00"},
      {"2026-03-12T23:00:00", 3, "2026-03-12T09:00:00"},
      {"2026-03-13T08:00:00", 4, "2026-03-13T08:00:00"},
  };
  // Without this save the first restart would find no profile and make a new one. The save at the
  // end of each round does the same for the next case.
  DataMgr::Instance().SaveUserInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restartAt);
    SetNow(c.restartAt);
    const PlayerInfo& info = Restart().playerInfo;
    EXPECT_EQ(info.loginDay, c.loginDay);
    EXPECT_EQ(info.lastLoginDateTime, c.lastLogin != nullptr ? *DateTime::FromIso8601(c.lastLogin)
                                                             : info.firstLoginDateTime);
    // The start has already counted its own day, so the answer is false even in the rows where
    // loginDay has just gone up.
    EXPECT_FALSE(DataMgr::Instance().IsNewDay());
    DataMgr::Instance().SaveUserInfo();
  }
}

// The steps run on one manager, each from the score left by the one before: 250 to 320 gives
// Score(+70). Going from 320 to 0 drops the level from 5 to 3 and leaves the best score alone.
// Setting 0 again still announces Score(0), but no level. 99 and 100 lie on either side of the
// score where level 4 begins, and 10000 goes no higher than level 5.
TEST_F(DataMgrTest, AScoreChangeRaisesBestScoreThenLevelThenScore) {
  struct Step {
    int score;
    Journal events;
    int level;
  };
  const Step steps[] = {
      {250, {"MaxScore", "Level(+3)", "Score(+250)"}, 4},
      {320, {"MaxScore", "Level(+1)", "Score(+70)"}, 5},
      {0, {"Level(-2)", "Score(-320)"}, 3},
      {0, {"Score(0)"}, 3},
      {99, {"Score(+99)"}, 3},
      {100, {"Level(+1)", "Score(+1)"}, 4},
      {10000, {"MaxScore", "Level(+1)", "Score(+9900)"}, 5},
  };
  DataMgr& data = DataMgr::Instance();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.score);
    journal.clear();
    data.SetCurrScore(step.score);
    EXPECT_EQ(journal, step.events);
    EXPECT_EQ(data.CurrLevel(), step.level);
    // Config ids are the level plus 998, so level 3, which a score of 0 gives, is id 1001.
    EXPECT_EQ(data.CurrCfgLevel(), step.level + 998);
  }
  EXPECT_EQ(data.MaxScore(), 10000);
}

TEST_F(DataMgrTest, BestScoreAlwaysAndLevelOnlyOnAChangeAreAnnounced) {
  DataMgr& data = DataMgr::Instance();
  data.SetMaxScore(0);
  // A new profile is already at level 1, so this call adds nothing to the journal, while the best
  // score is announced whether or not it changes.
  data.SetCurrLevel(1);
  EXPECT_EQ(journal, Journal{"MaxScore"});
  data.SetCurrLevel(7);
  data.SetCurrLevel(3);
  EXPECT_EQ(journal, (Journal{"MaxScore", "Level(+6)", "Level(-4)"}));
}

TEST_F(DataMgrTest, BalancesAnnounceTheChangeMade) {
  DataMgr& data = DataMgr::Instance();
  data.AddGold(20);
  // Adding nothing is still announced. In the journal a gain in gold carries a plus sign; dollars
  // have six decimals and no plus.
  data.AddGold(0);
  data.AddDollar(0.5f);
  EXPECT_EQ(journal, (Journal{"Gold(+20)", "Gold(0)", "Dollar(0.500000)"}));

  // A balance stops at 0 and at its largest, as a stored one is repaired to; the event carries
  // what was added, not what was asked.
  struct Case {
    const char* name;
    std::function<void()> add;
    std::string announced;
  };
  // 10 less 30 stops at 0, a change of -10. 2147483600 plus 100 stops at 2147483647, a change of
  // +47. 1.5 dollars less 2 lose 1.5, and a balance already at the largest changes by 0.
  const std::vector<Case> cases = {
      {"gold down past 0",
       [&] {
         data.playerInfo.gold = 10;
         data.AddGold(-30);
       },
       "Gold(-10)"},
      {"gold up past the limit",
       [&] {
         data.playerInfo.gold = 2147483600;
         data.AddGold(100);
       },
       "Gold(+47)"},
      {"dollars down past 0",
       [&] {
         data.playerInfo.dollar = 1.5;
         data.AddDollar(-2.0f);
       },
       "Dollar(-1.500000)"},
      {"dollars past the largest",
       [&] {
         data.playerInfo.dollar = PlayerInfo::kMaxDollar;
         data.AddDollar(1.0f);
       },
       "Dollar(0.000000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    c.add();
    EXPECT_EQ(journal, Journal{c.announced});
  }
  EXPECT_EQ(data.playerInfo.gold, 2147483647);
  EXPECT_EQ(data.playerInfo.dollar, PlayerInfo::kMaxDollar);
}

TEST_F(DataMgrTest, DollarIsRoundedToCentsWithHalvesToEven) {
  // 0.125 and 0.375 are exact in binary and so are true halves: 12.5 cents go to the even 12, 37.5
  // to the even 38. 0.1 + 0.2 comes out slightly above 0.3 and loses the excess.
  const std::pair<double, double> cases[] = {
      {0.125, 0.12}, {0.375, 0.38}, {2.0, 2.0}, {0.1 + 0.2, 0.3}, {-0.125, -0.12}};
  for (const auto& [balance, shown] : cases) {
    SCOPED_TRACE(balance);
    DataMgr::Instance().playerInfo.dollar = balance;
    EXPECT_DOUBLE_EQ(DataMgr::Instance().Dollar(), shown);
  }
}

TEST_F(DataMgrTest, AStoredProfileReadsBackToAnEqualRecord) {
  DataMgr& data = DataMgr::Instance();
  PlayerInfo& info = data.playerInfo;
  // The extra 1250 milliseconds show that a part of a second survives the text form.
  info.lastExitDateTime =
      DateTime(DateTime::Now().Moment().value() + std::chrono::milliseconds(1250));
  info.itemInfos = {{DetailType::Number4, 0, 0}, {DetailType::Number4, 0, 1}};
  info.currLevel = 5;  // the last level of the test table
  info.dollar = 12.34;
  info.gold = 77;
  info.currScore = 900;
  info.energy = 3;
  info.isMute = true;
  info.effectVolume = 0.25;
  info.maxScore = 1200;
  info.usedSkillCount = 5;
  info.gotAchiveIds = {1, 4};
  // A copy is needed because info refers to the live record, which the restart loads again. The
  // clock has not moved, so the restart counts no day and the two stay equal.
  const PlayerInfo saved = info;
  data.SaveUserInfo();
  EXPECT_EQ(StoredProfile(), saved);
  EXPECT_EQ(Restart().playerInfo, saved);
}

TEST_F(DataMgrTest, EveryUnreadableStoredProfileIsKeptAsideUnderAKeyOfItsOwn) {
  // The texts fail at different points: decryption, JSON parsing, an array in place of the object,
  // then a wrong type in a field, a fraction in a tile and a date that is none. The last is 100000
  // open brackets, nesting so deep that it has to end as one more unreadable profile.
  const std::string cases[] = {
      "not a cipher text",
      *DESEncrypt::Encrypt("not json"),
      *DESEncrypt::Encrypt("[1, 2]"),
      *DESEncrypt::Encrypt(R"({"gold": "lots"})"),
      *DESEncrypt::Encrypt(R"({"itemInfos": [{"x": 1.5}]})"),
      *DESEncrypt::Encrypt(R"({"lastExitDateTime": "yesterday"})"),
      *DESEncrypt::Encrypt(std::string(100000, '[')),
  };
  int number = 0;
  for (const std::string& stored : cases) {
    SCOPED_TRACE(stored.substr(0, 40));
    engine::Store::Main().Set(DataMgr::playerInfoKey, stored);
    // A fresh capture for each case, so that a line logged for an earlier text cannot satisfy the
    // check.
    LogCapture log;
    DataMgr& data = Restart();
    // The number rises with each text set aside, so the nth case is kept under the nth key and
    // none replaces another.
    const std::string key = "PlayerInfo.corrupt-" + std::to_string(++number);
    EXPECT_TRUE(log.Contains(LogLevel::Error, key + "\" and a new profile starts"));
    EXPECT_EQ(data.playerInfo.currLevel, 1);
    EXPECT_EQ(data.playerInfo.loginDay, 1);
    data.SaveUserInfo();
    EXPECT_EQ(StoredProfile(), data.playerInfo);
  }
  // A start that ends before its first save does not set the same profile aside twice.
  engine::Store::Main().Set(DataMgr::playerInfoKey, cases[0]);
  // This text is already kept under number 1. Neither restart may add another copy, though the
  // first one ends without a save.
  Restart();
  Restart().SaveUserInfo();
  // A second store opened on the same folder shows what has reached the disk, not what the running
  // one holds in memory.
  const engine::Store onDisk(data_.Path());
  number = 0;
  for (const std::string& stored : cases) {
    EXPECT_EQ(onDisk.Get("PlayerInfo.corrupt-" + std::to_string(++number)), stored);
  }
  // number has reached 7, one for each case, so this asks for an eighth key.
  EXPECT_FALSE(onDisk.Has("PlayerInfo.corrupt-" + std::to_string(number + 1)));
}

TEST_F(DataMgrTest, AProfileSetAsideIsTheProfileAgainOnceItsKeyIsBack) {
  // What starts under another key leave: the real profile set aside (as earlier versions and as
  // this one name it), and a new profile written under the other key.
  const std::string otherKey(32, '7');
  DataMgr& first = DataMgr::Instance();
  // This balance is not saved through the manager; it reaches the store inside the encrypted text
  // made on the next line.
  first.playerInfo.gold = 77;
  const std::string real = *DESEncrypt::Encrypt(first.playerInfo.ToJson());
  const std::string older = *DESEncrypt::Encrypt(R"({"gold": 5})");
  const std::string other = *DESEncrypt::Encrypt(R"({"gold": 1})", otherKey);
  engine::Store& store = engine::Store::Main();
  store.Set(DataMgr::corruptKey, older);
  store.Set("PlayerInfo.corrupt-1", real);
  store.Set("PlayerInfo.corrupt-2", other);
  // The profile in place does not read with the current key, so the start looks through those set
  // aside. Number 2 does not read either, number 1 does, and it is taken before the text under
  // corruptKey: gold is 77, not 5.
  store.Set(DataMgr::playerInfoKey, other);

  LogCapture log;
  DataMgr& data = Restart();
  EXPECT_EQ(data.playerInfo.gold, 77) << "the newest that reads, not the oldest";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"PlayerInfo.corrupt-1\" reads with this key"));
  data.SaveUserInfo();
  const engine::Store onDisk(data_.Path());
  EXPECT_EQ(onDisk.Get("PlayerInfo.corrupt-2"), other) << "kept for when the other key is back";
  EXPECT_EQ(onDisk.Get(DataMgr::corruptKey), older);
  EXPECT_FALSE(onDisk.Has("PlayerInfo.corrupt-1")) << "it is the profile again";
  // The entry that was in place has the same text as number 2, so it is not set aside a second
  // time.
  EXPECT_FALSE(onDisk.Has("PlayerInfo.corrupt-3"));
  EXPECT_EQ(StoredProfile()->gold, 77);
}

TEST_F(DataMgrTest, OutOfRangeFieldsAreRepairedEachWithALineAndTheProfileIsKept) {
  // Two fields and one tile are out of range here. The level goes up to 1, the best score comes
  // down to the largest int, and the tile at column 7 is dropped.
  StoreProfileText(R"({"gold": 7, "currLevel": -1, "maxScore": 1e12,
                       "itemInfos": [{"itemDetailType": 4, "x": 0, "y": 0},
                                     {"itemDetailType": 4, "x": 7, "y": 0}]})");
  LogCapture log;
  const PlayerInfo& info = DataMgr::Instance().playerInfo;
  EXPECT_EQ(info.gold, 7);
  EXPECT_EQ(info.currLevel, 1);
  EXPECT_EQ(info.maxScore, 2147483647);
  // One good tile is left of the two, so 24 of the 25 cells are filled. y counts downwards: the
  // tile stored at (0, 0) ends at (0, 4).
  ASSERT_EQ(info.itemInfos.size(), 25u) << "a board that could not play on is filled";
  EXPECT_NE(
      std::find(info.itemInfos.begin(), info.itemInfos.end(), ItemInfo(DetailType::Number4, 0, 4)),
      info.itemInfos.end())
      << "its good tile kept, fallen to the bottom of its column";
  for (const char* field :
       {"currLevel is -1", "maxScore is", "itemInfos entry 1 (kind 4 at (7, 0)) lies outside",
        "itemInfos 24 cells without a tile are filled"}) {
    SCOPED_TRACE(field);
    EXPECT_TRUE(log.Contains(LogLevel::Error, field));
  }
  // One line each for the level, the best score, the bad tile and the filled cells. A profile that
  // can be repaired is not set aside, so no corrupt key may appear.
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_FALSE(engine::Store::Main().Has("PlayerInfo.corrupt-1"));
}

TEST_F(DataMgrTest, ALevelBeyondTheTableIsRepairedOnlyAgainstATableThatLoadedWhole) {
  // The last id is 1002, and 1002 less 998 makes 4 the highest level this table knows.
  const std::string whole = test::TableBytes(
      {{"Id", "Value"}, {"int", "int"}, {"", ""}, {"1001", "100"}, {"1002", "200"}});
  struct Case {
    const char* name;
    std::string table;
    int level;
  };
  // With the whole table level 9 comes down to 4. A table without rows, or one that lacks its last
  // three bytes, cannot tell which level is the last, so the 9 stays and a damaged file costs the
  // player no progress.
  const Case cases[] = {
      {"whole table", whole, 4},
      {"table without rows", test::TableBytes({{"Id", "Value"}, {"int", "int"}, {"", ""}}), 9},
      {"table cut short", whole.substr(0, whole.size() - 3), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the restart, which has to read the table anew; otherwise the later cases
    // would still see the first one.
    test::WriteFile(generated_ / "Data" / "Level.bytes", c.table);
    StoreProfileText(R"({"currLevel": 9, "loginDay": 1})");
    EXPECT_EQ(Restart().playerInfo.currLevel, c.level);
  }
}

TEST_F(DataMgrTest, NegativeBalancesAndEndlessDollarsAreRepairedNamingTheField) {
  struct Case {
    const char* json;
    std::function<bool(const PlayerInfo&)> repaired;
    const char* line;
  };
  // Each text breaks a single field and gives a level that is in range, so exactly one error line
  // may follow. A value past a limit goes to that limit: a dollar balance of 1e308 becomes
  // 1000000000 and one of -1e308 becomes 0.
  const Case cases[] = {
      {R"({"currLevel": 3, "gold": -5})", [](const PlayerInfo& p) { return p.gold == 0; },
       "gold is -5, below 0"},
      {R"({"currLevel": 3, "currScore": -1})", [](const PlayerInfo& p) { return p.currScore == 0; },
       "currScore is -1"},
      {R"({"currLevel": 3, "energy": -3})", [](const PlayerInfo& p) { return p.energy == 0; },
       "energy is -3"},
      {R"({"currLevel": 3, "dollar": 1e308})",
       [](const PlayerInfo& p) { return p.dollar == PlayerInfo::kMaxDollar; },
       "dollar is 1e+308, outside 0..1000000000; repaired to 1000000000"},
      {R"({"currLevel": 3, "dollar": -1e308})", [](const PlayerInfo& p) { return p.dollar == 0; },
       "dollar is -1e+308"},
      {R"({"currLevel": 3, "bgVolume": 7})", [](const PlayerInfo& p) { return p.bgVolume == 1; },
       "bgVolume is 7, outside 0..1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    StoreProfileText(c.json);
    LogCapture log;
    const PlayerInfo& info = Restart().playerInfo;
    EXPECT_TRUE(c.repaired(info));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  // JSON has no NaN; a record holding one is repaired all the same.
  PlayerInfo info;
  // A level in range adds no repair of its own, so the list can be checked for exactly one entry.
  info.currLevel = 1;
  // NaN compares false with either limit, so a plain range check does not catch it. It gets its
  // own wording and becomes 0.
  info.dollar = std::nan("");
  const std::vector<std::string> repairs = info.Repair();
  EXPECT_EQ(info.dollar, 0.0);
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_NE(repairs[0].find("dollar is nan, not a number"), std::string::npos) << repairs[0];
}

TEST_F(DataMgrTest, CountersAtTheLimitOfIntStayThere) {
  // The last login in 2001 makes this start a new day, so loginDay is due to go up from the
  // largest int, where signed overflow would be undefined.
  StoreProfileText(R"({"currLevel": 3, "loginDay": 2147483647, "usedSkillCount": 2147483647,
                       "lastLoginDateTime": "2001-01-01T00:00:00Z"})");
  DataMgr& data = Restart();
  EXPECT_EQ(data.playerInfo.loginDay, 2147483647) << "a new day counted, not wrapped";
  data.CountSkillUse();
  EXPECT_EQ(data.UsedSkillCount(), 2147483647);
}

TEST_F(DataMgrTest, ASaveThatFailsSaysSoAtOnceAndTheNextSaveTriesAgain) {
  DataMgr& data = DataMgr::Instance();
  data.playerInfo.gold = 5;
  // A plain file in place of the data folder makes the write fail.
  std::filesystem::remove_all(data_.Path());
  test::WriteFile(data_.Path(), "a file where the data folder should be");
  LogCapture log;
  data.SaveUserInfo();
  EXPECT_NE(data.LastSaveError().find("the profile is not saved"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DataMgr: the profile is not saved"));

  std::filesystem::remove(data_.Path());
  std::filesystem::create_directories(data_.Path());
  // Nothing in the profile has changed since the failed save, so that failure must not count the
  // gold as stored. The save that works also clears the error text.
  data.SaveUserInfo();
  EXPECT_EQ(data.LastSaveError(), "");
  EXPECT_EQ(StoredProfile()->gold, 5);
}

TEST_F(DataMgrTest, AProfileReadsTheKeysItKnows) {
  // Keys that are not known are passed over, a null version reads as empty text, and a missing x
  // or y reads as 0. Fields that are absent keep the values of a new profile, such as 4 for
  // maxLevel and 0.5 for bgVolume.
  StoreProfileText(
      R"({"gold": 7, "currLevel": 5, "laterField": {"a": 1}, "initVersion": null,
          "itemInfos": [{"itemDetailType": 8, "x": 2, "y": 3, "extra": true},
                        {"itemDetailType": 2}, {"itemDetailType": 2, "x": 1}]})");
  const PlayerInfo& info = DataMgr::Instance().playerInfo;
  EXPECT_EQ(info.gold, 7);
  EXPECT_EQ(info.currLevel, 5);
  EXPECT_EQ(info.maxLevel, 4);
  EXPECT_EQ(info.bgVolume, 0.5);
  EXPECT_EQ(info.initVersion, "");
  EXPECT_EQ(info.itemInfos, (std::vector<ItemInfo>{{DetailType::Number8, 2, 3},
                                                   {DetailType::Number2, 0, 0},
                                                   {DetailType::Number2, 1, 0}}));
  EXPECT_EQ(info.loginDay, 1) << "the missing last login counts today as a new day";
  // The profile's own key is the only one in the store: unknown or missing fields do not make a
  // profile unreadable, so nothing is set aside.
  EXPECT_EQ(engine::Store::Main().Keys(), std::vector<std::string>{DataMgr::playerInfoKey});
}

TEST_F(DataMgrTest, ASaveCapturesTheBoardTheScreenGivesOutsideTheGuideLevels) {
  struct Case {
    const char* name;
    bool withSource;
    bool built;
    int level;
    bool captured;
  };
  // The capture needs three things at once: a source, a board that is built and a level past the
  // guide levels. Each of the other rows lacks one of them and must save the tiles that the
  // profile already held.
  const Case cases[] = {
      {"no board screen", false, false, 3, false},
      {"board built", true, true, 3, true},
      {"first board not built yet", true, false, 3, false},
      {"guide level", true, true, 2, false},
  };
  const std::vector<ItemInfo> before = {{DetailType::Number2, 0, 0}};
  const std::vector<ItemInfo> board = {{DetailType::Number16, 1, 1}, {DetailType::Number2, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The restart gives each row a manager without the board source that the row before had set.
    DataMgr& data = Restart();
    data.playerInfo.currLevel = c.level;
    data.playerInfo.itemInfos = before;
    if (c.withSource) {
      data.SetBoardSource([&c, &board]() -> std::optional<std::vector<ItemInfo>> {
        // No value means there is no board yet, and the save leaves the profile's tiles alone. An
        // empty list would instead describe a board without tiles.
        if (!c.built)
          return std::nullopt;
        return board;
      });
    }
    data.SaveUserInfo();
    EXPECT_EQ(StoredProfile()->itemInfos, c.captured ? board : before);
  }
}

// A load that is not clean: the file as it stood, the profile it should give, and the reason the
// copy of the file is named by (empty for a clean load: no copy).
struct Unclean {
  const char* name;
  // A function, not the finished text, so that the encryption runs when the test body asks for the
  // file.
  std::string (*file)();
  int gold;
  size_t tiles;
  const char* why;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const Unclean& load, std::ostream* out) {
  *out << load.name;
}

std::string Cipher(const std::string& json) {
  return *DESEncrypt::Encrypt(json);
}

// A board of 25 tiles whose only pair is the two 4s at the top left.
std::string Board() {
  nlohmann::json items = nlohmann::json::array();
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r) {
      // Cells next to each other differ in the parity of c + r, so 64 and 128 alternate and form
      // no pair. The 4s at (0, 0) and (1, 0) are the one exception and keep the board playable, so
      // a load has no reason to refill it.
      const int kind = c < 2 && r == 0 ? 4 : ((c + r) % 2 == 0 ? 64 : 128);
      items.push_back({{"itemDetailType", kind}, {"x", c}, {"y", r}});
    }
  }
  return items.dump();
}

// A prefs.json that gives the key "PlayerInfo" once for each text.
std::string Prefs(const std::vector<std::string>& profiles) {
  // Put together as text because a JSON object of the library holds a key once and could not
  // repeat it. dump() adds the quotes and escapes that each profile needs.
  std::string entries;
  for (const std::string& profile : profiles) {
    if (!entries.empty())
      entries += ", ";
    entries += "\"PlayerInfo\": " + nlohmann::json(profile).dump();
  }
  return "{" + entries + "}";
}

class UncleanLoadTest : public test::PlayerFixture, public testing::WithParamInterface<Unclean> {};

TEST_P(UncleanLoadTest, KeepsTheFileAsItWasOnceBeforeTheFirstSaveAndLosesNothing) {
  const Unclean& load = GetParam();
  const std::string file = load.file();
  // The file has to be there before the first use of the manager, which loads it.
  test::WriteFile(data_ / "prefs.json", file);
  LogCapture log;
  DataMgr& data = DataMgr::Instance();
  EXPECT_EQ(data.playerInfo.gold, load.gold);
  EXPECT_EQ(data.playerInfo.itemInfos.size(), load.tiles);
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(data_.Path())) {
    // rfind with position 0 tests whether the name starts with the prefix.
    if (entry.path().filename().string().rfind("prefs.json.kept-", 0) == 0)
      copies.push_back(entry.path());
  }
  // A clean load leaves neither a copy nor an error line, so the remaining checks do not apply to
  // it.
  if (std::string(load.why).empty()) {
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    return;
  }
  // Checked before any save: the load itself has to make the copy, since the save further down
  // rewrites the original.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename().string().rfind(std::string("prefs.json.kept-") + load.why, 0), 0u);
  EXPECT_EQ(test::ReadFile(copies[0]), file) << "byte for byte";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the file as it was is kept as " + copies[0].string()));
  data.SaveUserInfo();
  EXPECT_EQ(StoredProfile()->gold, load.gold);
  EXPECT_EQ(test::ReadFile(copies[0]), file) << "the save leaves the copy";
  // Three of the loads contain this text. Besides the copy of the whole file, the text itself must
  // be in the store on disk after the save, also when the other of two entries became the profile.
  if (file.find("not a cipher text") != std::string::npos) {
    EXPECT_EQ(engine::Store(data_.Path()).Get("PlayerInfo.corrupt-1"), "not a cipher text")
        << "the text that does not read is kept under a key of its own";
  }
}

// Of two profile entries the one that reads is used, whichever comes first: gold is 7 when the
// second is bad and 8 when the first is. Inside one profile the first of two equal keys counts, so
// gold is 7 and not 900, and the 25 tiles win over the later empty list. If nothing reads, a new
// profile starts with gold 0. Apart from the clean load, each reason is the start of the copy's
// file name after the common prefix.
INSTANTIATE_TEST_SUITE_P(
    Loads, UncleanLoadTest,
    testing::Values(
        Unclean{"Clean", [] { return Prefs({Cipher(R"({"currLevel": 3, "gold": 7})")}); }, 7, 0,
                ""},
        Unclean{"ProfileTwiceTheSecondBad",
                [] {
                  return Prefs({Cipher(R"({"currLevel": 3, "gold": 7})"), "not a cipher text"});
                },
                7, 0, "duplicate-entry"},
        Unclean{"ProfileTwiceTheFirstBad",
                [] {
                  return Prefs({"not a cipher text", Cipher(R"({"currLevel": 3, "gold": 8})")});
                },
                8, 0, "duplicate-entry"},
        Unclean{"SecondItemInfos",
                [] {
                  return Prefs({Cipher(R"({"currLevel": 3, "itemInfos": )" + Board() +
                                       R"(, "gold": 7, "itemInfos": []})")});
                },
                7, 25, "duplicate-entry"},
        Unclean{"SecondGold",
                [] { return Prefs({Cipher(R"({"currLevel": 3, "gold": 7, "gold": 900})")}); }, 7, 0,
                "duplicate-entry"},
        Unclean{"RepairedField",
                [] { return Prefs({Cipher(R"({"currLevel": 3, "gold": 7, "energy": -1})")}); }, 7,
                0, "repaired-field"},
        Unclean{"MisfitBoard",
                [] {
                  std::string board = Board();
                  // The first 64 in the text belongs to the tile at (0, 2). As 65 it no longer
                  // fits the board, yet the load must still end with 25 tiles.
                  board.replace(board.find("64"), 2, "65");
                  return Prefs(
                      {Cipher(R"({"currLevel": 3, "gold": 7, "itemInfos": )" + board + "}")});
                },
                7, 25, "misfit-board"},
        Unclean{"UnreadableEntry", [] { return Prefs({"not a cipher text"}); }, 0, 0,
                "unreadable-entry"}),
    [](const testing::TestParamInfo<Unclean>& load) { return std::string(load.param.name); });
}  // namespace
