#include "player/PlayerInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/DateTime.h"

namespace {

TEST(PlayerInfoTest, ItsJsonHasTheFieldsInDeclarationOrder) {
  PlayerInfo info;
  info.itemInfos = {{DetailType::Number4, 1, 2}};
  info.gotAchiveIds = {3};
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
                                            "gotAchiveIds"}));
  EXPECT_EQ(doc["itemInfos"].dump(), R"([{"itemDetailType":4,"x":1,"y":2}])");
  EXPECT_EQ(doc["gotAchiveIds"].dump(), "[3]");
  EXPECT_EQ(doc["isMute"], false);
  EXPECT_EQ(doc["effectVolume"], 0.5);
  EXPECT_EQ(doc["lastExitDateTime"], "0001-01-01T00:00:00");
}

TEST(PlayerInfoTest, IntegersMayBeWrittenAsWholeNumbers) {
  const auto info = PlayerInfo::FromJson(R"({"gold": 12.0, "maxScore": 3e2})");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->gold, 12);
  EXPECT_EQ(info->maxScore, 300);
  for (const char* bad : {R"({"gold": 1.5})", R"({"gold": 3000000000})", R"({"isMute": 1})"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(PlayerInfo::FromJson(bad, &error).has_value());
    EXPECT_NE(error.find(nlohmann::json::parse(bad).begin().key()), std::string::npos) << error;
  }
}

TEST(DateTimeTest, AMomentReadsBackFromItsTextExactly) {
  const auto base = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{8};
  for (const auto extra : {std::chrono::nanoseconds{0}, std::chrono::nanoseconds{250000000},
                           std::chrono::nanoseconds{123456789}}) {
    const DateTime date(std::chrono::time_point_cast<DateTime::TimePoint::duration>(base + extra));
    SCOPED_TRACE(date.ToIso8601());
    EXPECT_EQ(DateTime::FromIso8601(date.ToIso8601()), date);
  }
  EXPECT_EQ(DateTime::FromIso8601(DateTime().ToIso8601()), DateTime());
}

TEST(DateTimeTest, OffsetsAndUtcNameTheSameMoment) {
  const auto utc = DateTime::FromIso8601("2026-03-10T08:00:00Z");
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T09:30:00+01:30"), utc);
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T03:00:00-0500"), utc);
  EXPECT_EQ(DateTime::FromIso8601("2026-03-10T08:00:00.5Z")->Moment().value() - *utc->Moment(),
            std::chrono::milliseconds(500));
}

TEST(DateTimeTest, OtherTextsAreNoDate) {
  for (const char* text :
       {"", "2026-03-10", "2026-03-10 09:00:00", "2026-02-30T09:00:00", "2026-03-10T24:00:00",
        "2026-03-10T09:00:00+", "2026-03-10T09:00:00.Z", "2026-03-10T09:00:00Zjunk",
        "1500-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "yesterday"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::FromIso8601(text).has_value());
  }
}

}  // namespace
