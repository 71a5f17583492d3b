#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/QuotedIncludes.h"

namespace {

namespace fs = std::filesystem;

// The game's floors, bottom to top. A file includes only its own folder and folders of lower
// rows; folders of one row do not include each other. The engine lies below every floor; the
// files directly in src/ (the game's host) lie above them. A folder is named by its path under
// src/, and a file belongs to the longest folder name its path starts with.
const std::vector<std::vector<std::string>> kFloors = {
    // the game's state: one object naming every part (forward-declared), so each floor reaches
    // its own parts through it
    {"game"},
    // helpers over the engine alone
    {"util/text"},
    {"util/debug", "util/device", "util/math", "util/pool"},
    {"util/node"},
    // event bus, update dispatcher, delayed calls, singletons
    {"core"},
    // table files and models, ciphers
    {"data"},
    // resources and node pools, sound; the HTTP helper and analytics
    {"res", "net"},
    // board model, path finding, tiles and their tap rules
    {"board"},
    // window manager and window base, scenes
    {"ui"},
    // the widgets window templates carry, and the facade that binds them
    {"widgets"},
    // the profile, levels, start-up and lifecycle (start-up opens the first windows)
    {"player"},
    // the board screen, the HUD and every other window
    {"screens"},
};

const fs::path kSrc = fs::path(QUORVIX_SOURCE_DIR) / "src";

std::string Relative(const fs::path& path) {
  return fs::relative(path, kSrc).generic_string();
}

// The floor of a path under src/: its row and folder; nothing for a path outside every floor.
struct Floor {
  size_t row = 0;
  std::string folder;
};
std::optional<Floor> FloorOf(const std::string& path) {
  std::optional<Floor> best;
  for (size_t r = 0; r < kFloors.size(); ++r) {
    for (const std::string& folder : kFloors[r]) {
      if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->folder.size()))
        best = Floor{r, folder};
    }
  }
  return best;
}

TEST(GameLayeringTest, EveryGameFileLiesOnAFloor) {
  std::vector<std::string> unplaced;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    const std::string ext = entry.path().extension().string();
    const std::string path = Relative(entry.path());
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") ||
        path.find('/') == std::string::npos)
      continue;
    if (!FloorOf(path))
      unplaced.push_back(path);
  }
  EXPECT_TRUE(unplaced.empty()) << "files in no floor's folder: "
                                << testing::PrintToString(unplaced);
}

TEST(GameLayeringTest, NoGameFileIncludesAFloorAboveOrBesideItsOwn) {
  std::vector<std::string> wrong;
  for (const test::QuotedInclude& include : test::QuotedIncludes(kSrc)) {
    const std::optional<Floor> own = FloorOf(include.file);
    if (!own || include.target.rfind("engine/", 0) == 0)
      continue;
    const std::optional<Floor> target = FloorOf(include.target);
    if (target && (target->folder == own->folder || target->row < own->row))
      continue;
    wrong.push_back(include.file + " includes " + include.target);
  }
  EXPECT_TRUE(wrong.empty()) << "includes against the order: " << testing::PrintToString(wrong);
}

// A class is its header and its source: "ui/UIBase" for ui/UIBase.h and ui/UIBase.cpp.
std::string ClassOf(const std::string& path) {
  return fs::path(path).replace_extension().generic_string();
}

// Classes that include each other, directly or through others, can only be built, read and
// tested together: a lower one that must reach up takes an interface or a callback instead.
TEST(GameLayeringTest, NoGameClassesIncludeEachOtherInACircle) {
  std::map<std::string, std::set<std::string>> includes;
  for (const test::QuotedInclude& include : test::QuotedIncludes(kSrc)) {
    const std::string from = ClassOf(include.file);
    const std::string to = ClassOf(include.target);
    if (from != to && fs::exists(kSrc / include.target))
      includes[from].insert(to);
  }
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [start, unused] : includes) {
    std::set<std::string>& seen = reach[start];
    std::vector<std::string> open{start};
    while (!open.empty()) {
      const std::string next = open.back();
      open.pop_back();
      for (const std::string& target : includes[next]) {
        if (seen.insert(target).second)
          open.push_back(target);
      }
    }
  }
  std::set<std::string> placed;
  std::vector<std::string> circles;
  for (const auto& [start, reached] : reach) {
    if (placed.count(start))
      continue;
    std::string circle = start;
    for (const std::string& other : reached) {
      if (other != start && reach[other].count(start) && placed.insert(other).second)
        circle += " <-> " + other;
    }
    if (circle != start)
      circles.push_back(circle);
  }
  EXPECT_TRUE(circles.empty()) << "classes that include each other: "
                               << testing::PrintToString(circles);
}

}  // namespace
