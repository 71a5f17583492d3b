/*
 * Parses texts that repeat keys and checks both results: the document, which keeps each key's
 * first value, and the list of later occurrences.
 */
#include "engine/json/JsonGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::JsonDuplicate;
using nlohmann::json;

TEST(JsonGuardTest, AKeyGivenAgainInItsObjectIsReportedAndItsFirstValueKept) {
  struct Case {
    const char* text;
    // Parsed from a text without repeats, since json::parse by default keeps the last value of a
    // repeated key, not the first.
    json doc;
    // key@depth=value of each later occurrence
    std::vector<std::string> duplicates;
  };
  // Keys of the outermost object are at depth 1. In the third text the second "a" is reported as
  // null, yet the "k" repeated inside it is still reported, as k@2=3.
  const Case cases[] = {
      {R"({"a": 1, "b": 2})", json::parse(R"({"a": 1, "b": 2})"), {}},
      {R"({"a": 1, "a": "x", "a": null})", json::parse(R"({"a": 1})"), {"a@1=\"x\"", "a@1=null"}},
      // A later object value is skipped whole; the same key in another object is no duplicate.
      {R"({"a": {"k": 1}, "a": {"k": 2, "k": 3}, "b": {"k": 4}})",
       json::parse(R"({"a": {"k": 1}, "b": {"k": 4}})"),
       {"a@1=null", "k@2=3"}},
      {R"([{"x": 1, "x": 2}, {"x": 3}])", json::parse(R"([{"x": 1}, {"x": 3}])"), {"x@2=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    std::vector<JsonDuplicate> duplicates;
    const std::optional<json> doc =
        engine::ParseJsonWithin(c.text, engine::kInputJsonLimits, problem, duplicates);
    ASSERT_TRUE(doc) << problem;
    EXPECT_EQ(*doc, c.doc);
    std::vector<std::string> found;
    for (const JsonDuplicate& duplicate : duplicates) {
      // dump() writes JSON, so a string shows with its quotes.
      found.push_back(duplicate.key + "@" + std::to_string(duplicate.depth) + "=" +
                      duplicate.value.dump());
    }
    EXPECT_EQ(found, c.duplicates);
  }
  std::string problem;
  std::vector<JsonDuplicate> duplicates;
  // The text ends before the second value, so there is no document, only a problem.
  EXPECT_FALSE(
      engine::ParseJsonWithin(R"({"a": 1, "a": )", engine::kInputJsonLimits, problem, duplicates));
  EXPECT_EQ(problem, "it is no JSON");
}

}  // namespace
