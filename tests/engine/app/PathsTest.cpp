/*
 * Runs the choice of the data folder on values passed as arguments, so the real environment plays
 * no part. The candidates are tried in order: XDG_DATA_HOME, HOME, then the home from the password
 * database.
 */
#include "engine/app/Paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PathsTest, TheDataFolderComesFromAnAbsolutePathOnly) {
  struct Case {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* passwordHome;
    std::optional<std::string> folder;
  };
  // A candidate that is null, empty or relative is passed over. With "rel", "" and "" none is
  // left, and the result is nullopt rather than a relative folder.
  const Case cases[] = {
      {"XDG_DATA_HOME first", "/xdg", "/home/p", "/home/db", "/xdg/game"},
      {"HOME without XDG_DATA_HOME", nullptr, "/home/p", "/home/db", "/home/p/.local/share/game"},
      {"an empty XDG_DATA_HOME", "", "/home/p", nullptr, "/home/p/.local/share/game"},
      {"a relative XDG_DATA_HOME is ignored", "rel/x", "/home/p", nullptr,
       "/home/p/.local/share/game"},
      {"HOME unset", nullptr, nullptr, "/home/db", "/home/db/.local/share/game"},
      {"HOME empty", "", "", "/home/db", "/home/db/.local/share/game"},
      {"HOME relative", nullptr, "p", "/home/db", "/home/db/.local/share/game"},
      {"no usable home at all", "rel", "", "", std::nullopt},
      {"a relative home in the database", nullptr, nullptr, "db", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::filesystem::path> folder =
        engine::Paths::DataDirFrom("game", c.xdgDataHome, c.home, c.passwordHome);
    EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder);
  }
}

}  // namespace
