/*
 * Reads the project's sources as text and fails when the engine breaks its layering. One test
 * compares the table rows at both ends of an include, one looks for includes that begin with a
 * folder of the game, and one searches the engine for the game's name. Each collects its finds in
 * a list and checks at the end that it is empty, so one run reports them all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/QuotedIncludes.h"

namespace {

namespace fs = std::filesystem;

// The engine's folders, bottom to top. A folder includes only folders of lower rows; folders of
// one row do not include each other. A row may name folders that do not exist yet.
const std::vector<std::vector<std::string>> kRows = {
    {"log"},
    {"platform", "json"},
    {"app"},
    {"object"},
    {"routine"},
    {"loop"},
    {"assets", "settings", "store"},
    {"tween", "input"},
    {"render"},
    {"template"},
    {"ui"},
    {"audio", "effects", "net"},
    {"automation"},
    {"backend"},
    {"runner"},
};

const fs::path kEngine = fs::path(QUORVIX_SOURCE_DIR) / "engine";

std::vector<std::string> EngineFolders() {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kEngine)) {
    if (entry.is_directory())
      folders.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order; sorting keeps the report the same from run to run.
  std::sort(folders.begin(), folders.end());
  return folders;
}

TEST(LayeringTest, NoEngineFolderIncludesOneAboveOrBesideIt) {
  std::map<std::string, size_t> row;
  for (size_t r = 0; r < kRows.size(); ++r) {
    for (const std::string& folder : kRows[r])
      row[folder] = r;
  }
  std::vector<std::string> unplaced;
  std::vector<std::string> wrong;
  for (const std::string& folder : EngineFolders()) {
    // A folder missing from the table is reported and skipped, since row[folder] below would
    // insert it as row 0, the bottom.
    if (!row.count(folder)) {
      unplaced.push_back(folder);
      continue;
    }
    for (const test::QuotedInclude& include : test::QuotedIncludes(kEngine / folder)) {
      static const std::regex engineInclude(R"(^engine/([^/]+)/)");
      std::smatch match;
      if (!std::regex_search(include.target, match, engineInclude) || match[1] == folder)
        continue;
      const std::string target = match[1];
      // Lower means strictly lower: ui (row 10) may include render (row 8), but tween and input
      // share row 7 and may not include each other. count comes first because row[target] would
      // make an unknown folder row 0 and let it pass.
      if (row.count(target) && row[target] < row[folder])
        continue;
      wrong.push_back(folder + "/" + include.file + " includes " + include.target);
    }
  }
  EXPECT_TRUE(unplaced.empty()) << "engine folders without a row: "
                                << testing::PrintToString(unplaced);
  EXPECT_TRUE(wrong.empty()) << "includes against the order: " << testing::PrintToString(wrong);
}

TEST(LayeringTest, TheEngineIncludesNoGameHeader) {
  std::set<std::string> gameFolders;
  for (const auto& entry : fs::directory_iterator(fs::path(QUORVIX_SOURCE_DIR) / "src")) {
    if (entry.is_directory())
      gameFolders.insert(entry.path().filename().string() + "/");
  }
  std::vector<std::string> wrong;
  for (const test::QuotedInclude& include : test::QuotedIncludes(kEngine)) {
    // Keeps the slash, as the set does: "a/b.h" gives "a/". Without a slash npos + 1 wraps to 0
    // and the result is empty, which matches no folder.
    const std::string first = include.target.substr(0, include.target.find('/') + 1);
    if (gameFolders.count(first))
      wrong.push_back(include.file + " includes " + include.target);
  }
  EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

// The program hands its names down (AppName); a source of the engine that spells the game's
// name would tie the engine to this one game.
TEST(LayeringTest, TheEngineDoesNotKnowTheGamesName) {
  std::vector<std::string> naming;
  for (const auto& entry : fs::recursive_directory_iterator(kEngine)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
      continue;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      // Lower case finds the name however it is capitalised, in comments and strings too. The
      // lambda takes an unsigned char because tolower is undefined for negative values other than
      // EOF.
      std::transform(line.begin(), line.end(), line.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (line.find("quorvix") != std::string::npos)
        naming.push_back(fs::relative(entry.path(), kEngine).string() + ":" +
                         std::to_string(number));
    }
  }
  EXPECT_TRUE(naming.empty()) << testing::PrintToString(naming);
}

}  // namespace
