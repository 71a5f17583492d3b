/*
 * Checks the shipped language tables against each other and against the keys the game uses, then
 * the way Lang picks, counts and formats texts. Problems does the comparing: it must find nothing
 * in the shipped tables and exactly one fault in each table damaged on purpose. Those tests work
 * on their own copies of the tables, while the LangTest cases change the current language and
 * therefore run inside an app.
 */
#include "res/Lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/App.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tables = std::map<std::string, json>;

// The placeholders a text takes ("{0}", "{1}").
std::set<std::string> Placeholders(const std::string& text) {
  // A set ignores order and repetition, so a translation may move a placeholder or use it twice.
  std::set<std::string> found;
  // Anything between the number and the closing brace is kept, so "{0}" and "{0:x}" count as
  // different placeholders.
  static const std::regex placeholder(R"(\{\d+[^}]*\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// What would show wrong in some language: a key one table has and another lacks, a counted text
// without a form its language needs, or a translation that takes other values than the English
// text (a "one" form may leave the count out: "Use a skill once").
std::vector<std::string> Problems(const Tables& tables) {
  std::vector<std::string> problems;
  // Keys are gathered from all the tables, so one that exists only in a translation is reported as
  // lacking in English.
  std::set<std::string> keys;
  for (const auto& [code, table] : tables) {
    for (const auto& [key, entry] : table.items())
      keys.insert(key);
  }
  for (const std::string& key : keys) {
    // A table without the key, or without its "other" form, gets no entry here, so one fault does
    // not also appear as a difference in placeholders.
    std::map<std::string, std::set<std::string>> takes;
    for (const auto& [code, table] : tables) {
      const auto entry = table.find(key);
      if (entry == table.end()) {
        problems.push_back(code + " lacks " + key);
        continue;
      }
      if (entry->is_string()) {
        takes[code] = Placeholders(entry->get<std::string>());
        continue;
      }
      // An entry that is not a string is taken as a set of plural forms, and the language itself
      // says which it needs. Only "other" is compared with English.
      for (std::string_view form : Lang::PluralForms(code)) {
        const auto text = entry->find(form);
        if (text == entry->end() || !text->is_string())
          problems.push_back(code + " " + key + " lacks the form " + std::string(form));
        else if (form == "other")
          takes[code] = Placeholders(text->get<std::string>());
      }
    }
    for (const auto& [code, values] : takes) {
      // The count comes first because takes["en"] would insert an empty set when English has no
      // text, and every translation with a placeholder would then look wrong.
      if (takes.count("en") != 0 && values != takes["en"])
        problems.push_back(code + " " + key + " takes other values than en");
    }
  }
  return problems;
}

Tables Shipped() {
  Tables tables;
  // A table that cannot be read becomes null, which lets the test report the language by name
  // instead of failing on an empty optional.
  for (std::string_view code : Lang::Codes())
    tables[std::string(code)] = Lang::ReadTable(code).value_or(json());
  return tables;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys of every LangText in the shipped templates and scenes, and of every Lang call in the
// game's sources that names its key.
std::set<std::string> KeysInUse() {
  std::set<std::string> keys;
  // A lambda cannot refer to itself by its auto name, so it receives itself as an argument in
  // order to recurse.
  const auto gather = [&](const json& node, const auto& self) -> void {
    if (node.is_object()) {
      // A LangText with no key is recorded as an empty string rather than skipped, so it reaches
      // the check as well.
      if (node.value("kind", "") == "LangText")
        keys.insert(node.value("key", ""));
      for (const auto& [name, value] : node.items())
        self(value, self);
    } else if (node.is_array()) {
      for (const json& value : node)
        self(value, self);
    }
  };
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(QUORVIX_SOURCE_DIR) / "assets")) {
    if (entry.path().extension() == ".json" && entry.path().parent_path().filename() != "Text")
      gather(json::parse(ReadFile(entry.path())), gather);
  }
  // Finds only keys written as a literal first argument, even if a line break follows the
  // parenthesis; keys put together at run time escape it. The "re" delimiter is needed because the
  // pattern contains a parenthesis followed by a quote, which would end a plain raw string.
  static const std::regex call(R"re(Lang::(?:Text|Format|Plural)\(\s*"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUORVIX_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
      continue;
    const std::string text = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it)
      keys.insert((*it)[1].str());
  }
  return keys;
}

TEST(LangTablesTest, EveryLanguageHasEveryTextInEveryForm) {
  const Tables tables = Shipped();
  for (const auto& [code, table] : tables)
    ASSERT_TRUE(table.is_object()) << code;
  EXPECT_EQ(Problems(tables), std::vector<std::string>{});
  const std::set<std::string> used = KeysInUse();
  // Guards against a scan that finds nothing, since the loop below would then pass without
  // checking a key.
  EXPECT_GT(used.size(), 30u) << "the scan finds the texts the game shows";
  for (const std::string& key : used) {
    for (const auto& [code, table] : tables)
      EXPECT_TRUE(table.contains(key)) << code << " lacks " << key << ", which the game shows";
  }
}

// The check above catches each way a table can fall behind the other.
TEST(LangTablesTest, AMissingKeyFormOrPlaceholderIsCaught) {
  struct Case {
    const char* name;
    const char* code;
    const char* key;
    json entry;  // null: the key removed
    const char* problem;
  };
  const Case cases[] = {
      {"missing key", "zh", "hud.score", nullptr, "zh lacks hud.score"},
      {"missing form",
       "en",
       "achievements.skills",
       {{"other", "Use skills {0} times"}},
       "en achievements.skills lacks the form one"},
      {"dropped placeholder", "zh", "banner.level", "升级了",
       "zh banner.level takes other values than en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read afresh for each case; damage left from the case before would add a second problem.
    Tables tables = Shipped();
    if (c.entry.is_null())
      tables[c.code].erase(c.key);
    else
      tables[c.code][c.key] = c.entry;
    EXPECT_EQ(Problems(tables), std::vector<std::string>{c.problem});
  }
}

class LangTest : public testing::Test {
 protected:
  // A new app for each test starts the language at English again, even after a test that ended in
  // Chinese.
  engine::App app;
};

TEST_F(LangTest, NumbersAndCountsAreWrittenTheLanguagesWay) {
  struct Case {
    const char* code;
    long long number;
    const char* written;
    const char* skills;
  };
  // English groups digits by thousands and has its own form for exactly 1; Chinese does neither,
  // so 1234567 stays ungrouped.
  const Case cases[] = {
      {"en", 1, "1", "Use a skill once"},
      {"en", 1234567, "1,234,567", "Use skills 1,234,567 times"},
      {"en", -4500, "-4,500", "Use skills -4,500 times"},
      {"en", 999, "999", "Use skills 999 times"},
      {"zh", 1, "1", "使用技能 1 次"},
      {"zh", 1234567, "1234567", "使用技能 1234567 次"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.written);
    ASSERT_TRUE(Lang::Use(c.code));
    EXPECT_EQ(Lang::Number(c.number), c.written);
    EXPECT_EQ(Lang::Plural("achievements.skills", c.number), c.skills);
  }
}

TEST_F(LangTest, TextsAreEnglishUntilChosenAndAChangeIsCounted) {
  EXPECT_EQ(Lang::Current(), "en");
  EXPECT_EQ(Lang::Text("confirm.ok"), "OK");
  // Compared relative to this value, since only the step of one per real change matters.
  const uint64_t before = Lang::Generation();
  ASSERT_TRUE(Lang::Use("zh"));
  EXPECT_EQ(Lang::Text("confirm.ok"), "确定");
  EXPECT_EQ(Lang::Format("banner.level", {"42"}), "升到 42 级");
  EXPECT_EQ(Lang::Generation(), before + 1);
  ASSERT_TRUE(Lang::Use("zh"));
  EXPECT_EQ(Lang::Generation(), before + 1) << "the same language again changes nothing";
}

TEST_F(LangTest, AnUnknownLanguageOrKeyIsLoggedAndChangesNothing) {
  engine::LogCapture log;
  ASSERT_TRUE(Lang::Use("zh"));
  EXPECT_FALSE(Lang::Use("fr"));
  EXPECT_FALSE(Lang::Use("../settings"));
  EXPECT_EQ(Lang::Current(), "zh");
  EXPECT_EQ(Lang::Text("no.such.text"), "no.such.text");
  EXPECT_EQ(Lang::Text("no.such.text"), "no.such.text");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"fr\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no text for \"no.such.text\""));
  // One error each for "fr" and "../settings", and a single one for the missing key although it
  // was asked for twice.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u) << "a missing text is logged once";
}

}  // namespace
