/*
 * Checks two JSON wrappers for collections, both in the exact text they write and in what they
 * accept back. JsonHelper carries a list under "Items"; Serialization carries a list under
 * "target" or a map as parallel "keys" and "values" arrays. Failed reads come back as an empty
 * optional, so the tests can tell them from a successful read of nothing.
 */
#include <gtest/gtest.h>

#include "util/text/JsonHelper.h"
#include "util/text/Serialization.h"

namespace {

struct Cell {
  int itemDetailType = 0;
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};
// This form of the macro reads each field with at(), so an object lacking one of the three is an
// error and not a default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Cell, itemDetailType, x, y)

TEST(JsonHelperTest, ListsTravelInsideItems) {
  const std::vector<Cell> cells = {{2, 0, 1}, {2048, 4, 4}};
  const std::string json = JsonHelper::ToJson(cells);
  EXPECT_EQ(json, R"({"Items":[{"itemDetailType":2,"x":0,"y":1},)"
                  R"({"itemDetailType":2048,"x":4,"y":4}]})");
  EXPECT_EQ(JsonHelper::FromJson<Cell>(json), cells);
  // The pretty form starts a new line indented by four spaces.
  EXPECT_NE(JsonHelper::ToJson(cells, true).find("\n    \"Items\""), std::string::npos);

  // A missing "Items" is an empty list, not a failure.
  EXPECT_EQ(JsonHelper::FromJson<int>(R"({"Other":1})"), std::vector<int>{});
  // These fail as a whole: a bare array, text that is not JSON, "Items" of the wrong type, and one
  // bad element, which also discards the valid 1 before it.
  for (const char* bad : {"[1,2]", "nope", R"({"Items":"x"})", R"({"Items":[1,"a"]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(JsonHelper::FromJson<int>(bad), std::nullopt);
  }
}

TEST(SerializationTest, ListsAndDictionaries) {
  const Serialization<int> list({3, 1, 2});
  const nlohmann::json listJson = list;
  EXPECT_EQ(listJson.dump(), R"({"target":[3,1,2]})");
  EXPECT_EQ(listJson.get<Serialization<int>>().ToList(), (std::vector<int>{3, 1, 2}));

  const Serialization<std::string, std::string> names(
      std::map<std::string, std::string>{{"MainAtlas", "UI/MainAtlas"}});
  EXPECT_EQ(names.ToJson(), R"({"keys":["MainAtlas"],"values":["UI/MainAtlas"]})");

  struct Case {
    const char* name;
    const char* json;
    // Empty when the read must fail and leave an error message.
    std::optional<std::map<std::string, int>> expected;
  };
  // Arrays of unequal length are paired up to the shorter one, whichever side that is. A repeated
  // key is refused instead of letting the later value win.
  const Case cases[] = {
      {"three keys, two values", R"({"keys":["a","b","c"],"values":[1,2]})",
       std::map<std::string, int>{{"a", 1}, {"b", 2}}},
      {"two keys, three values", R"({"keys":["a","b"],"values":[1,2,3]})",
       std::map<std::string, int>{{"a", 1}, {"b", 2}}},
      {"empty", R"({"keys":[],"values":[]})", std::map<std::string, int>{}},
      {"repeated key", R"({"keys":["a","a"],"values":[1,2]})", std::nullopt},
      {"missing values", R"({"keys":["a"]})", std::nullopt},
      {"ill-typed value", R"({"keys":["a"],"values":["x"]})", std::nullopt},
      {"not JSON", "{", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto read = Serialization<std::string, int>::FromJson(c.json, &error);
    // Stops the test on a mismatch, so the expected map can be dereferenced whenever the read
    // succeeded.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << error;
    if (read) {
      EXPECT_EQ(read->ToDictionary(), *c.expected);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
