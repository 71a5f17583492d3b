/*
 * Pins down the saved form of the profile and of its dates. The profile tests go through ToJson,
 * FromJson and Repair: a value of the wrong type rejects the text, while one that is merely out of
 * range is replaced and reported in a line. The date tests parse ISO 8601 texts, write them back
 * and compare the moments. They work on values alone, with no running app or store.
 */
#include "player/PlayerInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/DateTime.h"

namespace {

TEST(PlayerInfoTest, ItsJsonHasTheFieldsInDeclarationOrder) {
  PlayerInfo info;
  info.itemInfos = {{DetailType::Number4, 1, 2}};
  info.gotAchiveIds = {3};
  // ordered_json keeps the keys as they stand in the text; the plain json type sorts them and
  // would hide a changed order.
  const auto doc = nlohmann::ordered_json::parse(info.ToJson());
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"firstLoginDateTime",
                                            "lastLoginDateTime",
                                            "lastExitDateTime",
                                            "loginDay",
                                            "initVersion",
                                            "preVersion",
                                            "itemInfos",
                                            "currLevel",
                                            "maxLevel",
                                            "maxNum",
                                            "dollar",
                                            "gold",
                                            "exp",
                                            "currScore",
                                            "energy",
                                            "isMute",
                                            "effectVolume",
                                            "bgVolume",
                                            "maxScore",
                                            "usedSkillCount",
                                            "gotAchiveIds",
                                            "language",
                                            "isFullScreen"}));
  // The tile kind is saved as its number, so renumbering the enum would change the meaning of
  // stored boards.
  EXPECT_EQ(doc["itemInfos"].dump(), R"([{"itemDetailType":4,"x":1,"y":2}])");
  EXPECT_EQ(doc["gotAchiveIds"].dump(), "[3]");
  EXPECT_EQ(doc["isMute"], false);
  EXPECT_EQ(doc["effectVolume"], 0.5);
  EXPECT_EQ(doc["lastExitDateTime"], "0001-01-01T00:00:00");
}

// A profile saved before the language setting existed follows the system's locale; one with the
// setting keeps it.
TEST(PlayerInfoTest, TheLanguageIsReadWhenSavedAndEmptyInAnOlderProfile) {
  // Fields absent from the text are no error: they keep their defaults, and those present are read
  // as usual.
  const auto older = PlayerInfo::FromJson(R"({"gold": 7, "gotAchiveIds": [1]})");
  ASSERT_TRUE(older.has_value());
  EXPECT_EQ(older->gold, 7);
  EXPECT_EQ(older->language, "");
  PlayerInfo chosen;
  chosen.language = "zh";
  const auto back = PlayerInfo::FromJson(chosen.ToJson());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->language, "zh");
}

TEST(PlayerInfoTest, IntegersMayBeWrittenAsWholeNumbers) {
  // The parser reads both numbers as floating point, yet they are accepted because nothing follows
  // the point: 3e2 becomes 300. A fraction such as 1.5 is refused rather than rounded, and 1 does
  // not pass for true.
  const auto info = PlayerInfo::FromJson(R"({"gold": 12.0, "maxScore": 3e2})");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->gold, 12);
  EXPECT_EQ(info->maxScore, 300);
  for (const char* bad : {R"({"gold": 1.5})", R"({"isMute": 1})"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(PlayerInfo::FromJson(bad, &error).has_value());
    // Each bad text has a single key, so the first key is the field that the error must name.
    EXPECT_NE(error.find(nlohmann::json::parse(bad).begin().key()), std::string::npos) << error;
  }
}

TEST(PlayerInfoTest, NumbersBeyondWhatAFieldHoldsAreRepairedAndNamed) {
  struct Case {
    const char* json;
    int gold;
    const char* line;
  };
  // The value is moved to the nearest end of int instead of wrapping: 3000000000 becomes
  // 2147483647. The second number is written with an exponent and so parsed as floating point,
  // which is why its line ends in ".0".
  const Case cases[] = {
      {R"({"gold": 3000000000})", 2147483647, "gold is 3000000000, out of the range of int"},
      {R"({"gold": -1e10})", -2147483648, "gold is -10000000000.0, out of the range of int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> repairs;
    const auto info = PlayerInfo::FromJson(c.json, nullptr, &repairs);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->gold, c.gold);
    ASSERT_EQ(repairs.size(), 1u);
    // rfind with position 0 matches only at the start, so the line may go on after the expected
    // words.
    EXPECT_EQ(repairs[0].rfind(c.line, 0), 0u) << repairs[0];
  }
}

TEST(PlayerInfoTest, FieldsNoRuleCanWorkWithAreRepairedToTheNearestSoundValue) {
  // A partial board that plays on: a pair of 2s and a 4.
  const std::vector<ItemInfo> fits = {
      {DetailType::Number2, 0, 0}, {DetailType::Number2, 1, 0}, {DetailType::Number4, 4, 4}};
  // The good tiles stay where they are; a bad cell is refilled from the top of its column.
  const auto kept = [](const PlayerInfo& p) {
    // The size is a lower bound because a bad kind may lead to refilled cells; the cases that drop
    // a tile ask for exactly 3 themselves. The damaged tile is appended after (4, 4), so finding
    // (4, 4) at the back also shows that it did not stay there.
    return p.itemInfos.size() >= 3 && p.itemInfos.front() == ItemInfo(DetailType::Number2, 0, 0) &&
           p.itemInfos.back() == ItemInfo(DetailType::Number4, 4, 4);
  };
  struct Case {
    const char* name;
    std::function<void(PlayerInfo&)> damage;
    std::function<bool(const PlayerInfo&)> repaired;
    const char* line;
  };
  const Case cases[] = {
      {"level below 1", [](PlayerInfo& p) { p.currLevel = -1; },
       [](const PlayerInfo& p) { return p.currLevel == 1; }, "currLevel is -1, below 1"},
      {"negative days", [](PlayerInfo& p) { p.loginDay = -3; },
       [](const PlayerInfo& p) { return p.loginDay == 0; }, "loginDay is -3"},
      {"negative skills", [](PlayerInfo& p) { p.usedSkillCount = -1; },
       [](const PlayerInfo& p) { return p.usedSkillCount == 0; }, "usedSkillCount is -1"},
      {"no tile kind",
       [](PlayerInfo& p) {
         // No enumerator has this value, but an enum with a fixed underlying type can hold it, as
         // it could after reading a damaged file. The line counts entries from 0, so the tile
         // after the three good ones is entry 3.
         p.itemInfos.push_back({DetailType{99999}, 3, 3});
       },
       kept, "itemInfos entry 3 (kind 99999"},
      {"cell far away",
       [](PlayerInfo& p) {
         // The tile is dropped, not moved to the nearest cell on the board.
         p.itemInfos.push_back({DetailType::Number4, 1000000000, 0});
       },
       [&kept](const PlayerInfo& p) { return kept(p) && p.itemInfos.size() == 3; },
       "lies outside the board"},
      {"two in one cell",
       [](PlayerInfo& p) {
         // The cell already belongs to the first tile; the earlier entry wins and the later one
         // goes.
         p.itemInfos.push_back({DetailType::Number4, 0, 0});
       },
       [&kept](const PlayerInfo& p) { return kept(p) && p.itemInfos.size() == 3; },
       "shares its cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything but the damage is sound, so the first repair line has to be about it.
    PlayerInfo info;
    info.currLevel = 3;
    info.itemInfos = fits;
    c.damage(info);
    const std::vector<std::string> repairs = info.Repair();
    EXPECT_TRUE(c.repaired(info));
    ASSERT_FALSE(repairs.empty());
    EXPECT_NE(repairs[0].find(c.line), std::string::npos) << repairs[0];
  }
  PlayerInfo sound;
  sound.currLevel = 5;
  sound.itemInfos = fits;
  const PlayerInfo before = sound;
  EXPECT_TRUE(sound.Repair().empty());
  EXPECT_EQ(sound, before) << "a partial board is sound";
}

TEST(DateTimeTest, AMomentReadsBackFromItsTextExactly) {
  using std::chrono::sys_days;
  // The second base lies before 1970, where the count is negative. A quarter second after 23:00 is
  // -3599.75 seconds: the text needs second -3600 plus .25, and rounding towards zero would give
  // -3599 and a wrong fraction.
  const auto bases = {sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{8},
                      sys_days{std::chrono::year{1969} / 12 / 31} + std::chrono::hours{23}};
  for (const auto base : bases) {
    for (const auto extra : {std::chrono::nanoseconds{0}, std::chrono::nanoseconds{250000000},
                             std::chrono::nanoseconds{123456789}}) {
      // Cuts the extra nanoseconds to the clock's own tick first, so the comparison also holds
      // where that tick is coarser.
      const DateTime date(
          std::chrono::time_point_cast<DateTime::TimePoint::duration>(base + extra));
      SCOPED_TRACE(date.ToIso8601());
      // Saved and read back twice over: a moment must not drift from one save to the next.
      const auto once = DateTime::FromIso8601(date.ToIso8601());
      EXPECT_EQ(once, date);
      EXPECT_EQ(DateTime::FromIso8601(once->ToIso8601()), date);
    }
  }
  // The default date is written as year 1 and must come back equal to itself, not as some other
  // early date.
  EXPECT_EQ(DateTime::FromIso8601(DateTime().ToIso8601()), DateTime());
}

TEST(DateTimeTest, OffsetsAndUtcNameTheSameMoment) {
  const auto utc = DateTime::FromIso8601("2026-03-10T08:00:00Z");
  ASSERT_TRUE(utc.has_value());
  // The offset is subtracted from the local time: 09:30 less 1:30 is 08:00, and 03:00 less -5:00
  // is 08:00 too. The colon in the offset is optional.
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T09:30:00+01:30"), utc);
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T03:00:00-0500"), utc);
  // The digits after the point are a decimal fraction, so .5 means 500 milliseconds and not 5.
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T08:00:00.5Z")->Moment().value() - *utc->Moment(),
            std::chrono::milliseconds(500));
}

TEST(DateTimeTest, OtherTextsAreNoDate) {
  // Each text breaks one thing: a missing time, a space for the T, a day February lacks, hour 24,
  // a sign or point with no digits after it, or trailing characters.
  for (const char* text :
       {"", "2026-03-10", "2026-03-10 09:00:00", "2026-02-30T09:00:00", "2026-03-10T24:00:00",
        "2026-03-10T09:00:00+", "2026-03-10T09:00:00.Z", "2026-03-10T09:00:00Zjunk", "yesterday"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::FromIso8601(text).has_value());
  }
}

TEST(DateTimeTest, ADateBeyondTheClockIsItsFirstOrLastMomentAndReadsBackSo) {
  using Clock = engine::LocalClock;
  // 64-bit nanoseconds reach about 292 years either side of 1970, so 2300 and 9999 end at the last
  // moment and 1500 at the first. The lower end is a whole second: the clock's minimum is near
  // -9223372036.85, and the full second below it, -9223372037, would not fit.
  const std::pair<const char*, Clock::time_point> cases[] = {
      {"2300-01-01T00:00:00Z", Clock::time_point::max()},
      {"9999-12-31T23:59:59+05:00", Clock::time_point::max()},
      {"1500-01-01T00:00:00Z", Clock::time_point(std::chrono::seconds(-9223372036))},
  };
  for (const auto& [text, moment] : cases) {
    SCOPED_TRACE(text);
    const std::optional<DateTime> date = DateTime::FromIso8601(text);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->Moment(), moment);
    EXPECT_EQ(DateTime::FromIso8601(date->ToIso8601()), date) << date->ToIso8601();
  }
}

}  // namespace
