/*
 * Checks the conversion of text into numbers, booleans and lists. The scalar parsers never fail:
 * what they cannot read becomes zero or false. The list parsers separate absent or empty text,
 * which gives no list, from malformed text, which logs an error and gives the lists read so far,
 * possibly none.
 */
#include "util/text/StringUtil.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

TEST(StringUtilTest, NumbersParseLeniently) {
  struct Case {
    std::optional<std::string> text;
    // Out-of-range text gives 0 and does not wrap: 2147483648 is one past the 32-bit maximum, yet
    // still fits asLong.
    int32_t asInt;
    int64_t asLong;
    float asFloat;
    // True only when the text reads as the integer 1, so "+1" and "01" count while "42" and the
    // word "true" do not.
    bool asBool;
  };
  // Surrounding blanks are dropped, but the rest must be one whole number, so "12abc" is 0 and not
  // 12. Fractions and exponents count for the float alone, and "inf" and "nan" are not accepted
  // even there.
  const Case cases[] = {
      {"42", 42, 42, 42.0f, false},
      {" -7 \t", -7, -7, -7.0f, false},
      {"+1", 1, 1, 1.0f, true},
      {"1", 1, 1, 1.0f, true},
      {"01", 1, 1, 1.0f, true},
      {"12.5", 0, 0, 12.5f, false},
      {"-0.25e2", 0, 0, -25.0f, false},
      {"true", 0, 0, 0.0f, false},
      {"abc", 0, 0, 0.0f, false},
      {"12abc", 0, 0, 0.0f, false},
      {"1 2", 0, 0, 0.0f, false},
      {"+-3", 0, 0, 0.0f, false},
      {"", 0, 0, 0.0f, false},
      {std::nullopt, 0, 0, 0.0f, false},
      {"2147483647", 2147483647, 2147483647, 2147483647.0f, false},
      {"2147483648", 0, 2147483648LL, 2147483648.0f, false},
      {"-9223372036854775808", 0, INT64_MIN, -9223372036854775808.0f, false},
      {"inf", 0, 0, 0.0f, false},
      {"nan", 0, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    EXPECT_EQ(StringUtil::ToInt(c.text), c.asInt);
    EXPECT_EQ(StringUtil::ToLong(c.text), c.asLong);
    EXPECT_FLOAT_EQ(StringUtil::ToFloat(c.text), c.asFloat);
    EXPECT_EQ(StringUtil::ToBool(c.text), c.asBool);
  }
}

TEST(StringUtilTest, ToListReadsJsonArrays) {
  EXPECT_EQ(StringUtil::ToList<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(StringUtil::ToList<std::string>(R"(["a","金币"])"),
            (std::vector<std::string>{"a", "金币"}));
  EXPECT_EQ(StringUtil::ToList<int>(""), std::nullopt);
  EXPECT_EQ(StringUtil::ToList<int>(std::nullopt), std::nullopt);

  // The last two are valid JSON of the wrong shape or element type; they are treated like broken
  // text.
  for (const char* bad : {"not json", "[1,2", R"(["a"])", R"({"a":1})"}) {
    SCOPED_TRACE(bad);
    // A fresh capture per row keeps the count of one error from including earlier rows.
    engine::LogCapture log;
    EXPECT_EQ(StringUtil::ToList<int>(bad), std::vector<int>{});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "配置错误："));
  }
}

TEST(StringUtilTest, ToNestListSplitsOnBars) {
  using Lists = std::vector<std::vector<int>>;
  EXPECT_EQ(StringUtil::ToNestList<int>("[1,2]|[3]"), (Lists{{1, 2}, {3}}));
  EXPECT_EQ(StringUtil::ToNestList<int>("[5]"), (Lists{{5}}));
  EXPECT_EQ(StringUtil::ToNestList<int>(""), std::nullopt);

  engine::LogCapture log;
  // Reading stops at the first bad part, so "[4]" is never added although it is valid.
  EXPECT_EQ(StringUtil::ToNestList<int>("[1]|[2]|oops|[4]"), (Lists{{1}, {2}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "配置错误："));
  // The empty part after a trailing bar adds no list.
  EXPECT_EQ(StringUtil::ToNestList<int>("[1]|"), (Lists{{1}}));
}

}  // namespace
