/*
 * Checks that a store keeps its values across a restart and what is left after a flush or a load
 * fails. Set and Delete change the values in memory, Flush writes them to a file, and a new Store
 * on the same folder reads them back. The failure tests then look at the folder, the log and the
 * memory.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace {

using engine::LogLevel;
using engine::Store;

TEST(StoreTest, ValuesRoundTripThroughTheFile) {
  test::TempDir dir;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"quotes", R"(say "hi" \ 'there')"}, {"newlines", "line one\nline two\r\n\ttab"},
      {"chinese", "刷新错误！！！ 金币"},  {"empty", ""},
      {"键", "key of non-ASCII text"},
  };
  {
    // Lives in a block of its own, so that the second store can only get the values from the file.
    Store store(dir.Path());
    for (const auto& [key, value] : cases)
      store.Set(key, value);
    store.Set("deleted", "x");
    store.Delete("deleted");
    ASSERT_TRUE(store.Flush());
  }
  Store reopened(dir.Path());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reopened.Get(key), value);
  }
  EXPECT_FALSE(reopened.Has("deleted"));
}

TEST(StoreTest, FailureBeforeRenameLeavesTheOldFileWhole) {
  test::TempDir dir;
  Store store(dir.Path());
  store.Set("PlayerInfo", "old");
  ASSERT_TRUE(store.Flush());
  const std::string before = test::ReadFile(store.File());

  store.Set("PlayerInfo", "new");
  // Affects one flush only; the last one below succeeds with the same value.
  store.FailNextFlushBeforeRenameForTesting();
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stopped before rename"));
  EXPECT_EQ(test::ReadFile(store.File()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
      << "no temp file left behind";
  EXPECT_EQ(store.Get("PlayerInfo"), "new") << "memory keeps the value for the next flush";
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Store(dir.Path()).Get("PlayerInfo"), "new");
}

TEST(StoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The binary case gives its length because it starts with a zero byte, where a plain literal
  // would end.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", R"({"PlayerInfo": "abc)"},
      {"not an object", R"(["PlayerInfo"])"},
      {"non-text value", R"({"PlayerInfo": 3})"},
      {"binary", std::string("\x00\xff\x01", 3)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    test::WriteFile(dir / "prefs.json", bytes);
    engine::LogCapture log;
    Store store(dir.Path());
    EXPECT_FALSE(store.Has("PlayerInfo"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      aside.push_back(entry.path());
    }
    // A single entry means that the file was moved aside, not copied.
    ASSERT_EQ(aside.size(), 1u);
    // rfind at position 0 tests for a prefix; what follows the hyphen is left open.
    EXPECT_EQ(aside[0].filename().string().rfind("prefs.json.corrupt-", 0), 0u);
    EXPECT_EQ(test::ReadFile(aside[0]), bytes);
  }
}

TEST(StoreTest, UnwritableFolderLogsEachFailedFlush) {
  test::TempDir dir;
  // A plain file in the middle of the path keeps the folder from being made, even for root, whom
  // missing permissions would not stop.
  test::WriteFile(dir / "not-a-folder", "file");
  Store store(dir / "not-a-folder" / "data");
  store.Set("k", "v");
  // Opened after the store is made, so the count below covers the two flushes alone.
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(store.Get("k"), "v");
}

}  // namespace
