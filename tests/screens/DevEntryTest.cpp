#include "screens/DevEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(DevEntryTest, TheNetworkTimeIsReadFromDataTOrRefusedWithTheReason) {
  struct Case {
    std::string reply;
    std::optional<int64_t> stamp;
    std::string why;
  } cases[] = {
      {R"({"data": {"t": "1700000000123"}})", 1700000000123, ""},
      {R"({"api": "x", "data": {"t": 1700000000}})", 1700000000, ""},
      {"<html>busy</html>", std::nullopt, "not JSON"},
      {R"({"t": 5})", std::nullopt, "no data.t"},
      {R"({"data": "5"})", std::nullopt, "no data.t"},
      {R"({"data": {"t": "soon"}})", std::nullopt, "not a whole number"},
      {R"({"data": {"t": 1.5}})", std::nullopt, "not a whole number"},
      {"[1, 2]", std::nullopt, "no data.t"},
      {R"({"data": {"t": 18446744073709551615}})", std::nullopt, "beyond any time"},
      {R"({"data": {"t": "18446744073709551615"}})", std::nullopt, "not a whole number"},
      {R"({"data": {"t": 9223372036854775807}})", 9223372036854775807, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::string why;
    EXPECT_EQ(DevEntry::ReadTimeStamp(c.reply, why), c.stamp);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

}  // namespace
