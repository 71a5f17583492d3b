/*
 * Exercises a key-value store kept in prefs.json: values are held in memory, and Flush writes them
 * to a temporary file that is renamed into place. Most tests put a damaged or odd file in a
 * temporary folder, open a Store on it and check three things: what can still be read, which
 * copies lie beside the file, and whether the next Flush may replace it. The rule behind them is
 * that a player's data is not overwritten unless it was loaded or a copy was kept. Failing file
 * systems are imitated by replacing single FolderCalls functions.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/AppFacts.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "support/TempDir.h"

namespace {

using engine::LogLevel;
using engine::Store;

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  // The directory iterator gives no fixed order; sorting lets tests compare lists, and puts a name
  // ending in "-0" before the same name with "-0-2".
  std::sort(files.begin(), files.end());
  return files;
}

// Pins the clock, so every file set aside during the test falls in the same second.
class PinnedClock {
 public:
  // The member app_ is built before this body runs, so the pin lands on the new App. The time is
  // the system clock's epoch, which is where the 0 in names such as prefs.json.corrupt-0 comes
  // from.
  PinnedClock() { engine::AppFacts::PinNow(std::chrono::system_clock::time_point{}); }

 private:
  // The app whose clock is pinned; it ends with the test.
  engine::App app_;
};

TEST(StoreTest, ValuesRoundTripThroughTheFile) {
  test::TempDir dir;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"quotes", R"(say "hi" \ 'there')"}, {"newlines", "line one\nline two\r\n\ttab"},
      {"chinese", "刷新错误！！！ 金币"},  {"empty", ""},
      {"键", "key of non-ASCII text"},
  };
  {
    // The first store lives only in this block, so the values checked below can come from nowhere
    // but the file.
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

// A file system whose renames fail with EIO, whose RENAME_NOREPLACE is missing, or that has no
// hard links either (as some FUSE and network mounts).
engine::FolderCalls Calls(bool rename, bool renameNoReplace, bool link) {
  // Starts from the real calls and replaces those switched off. In each replacement the comma
  // expression sets errno and then returns -1, just as a failing system call would.
  engine::FolderCalls calls = engine::FolderCalls::System();
  if (!rename)
    calls.rename = [](int, const char*, const char*) { return errno = EIO, -1; };
  if (!renameNoReplace)
    calls.renameNoReplace = [](int, const char*, const char*) { return errno = EINVAL, -1; };
  if (!link)
    calls.link = [](int, const char*, const char*) { return errno = EPERM, -1; };
  return calls;
}

TEST(StoreTest, AFailedRenameLeavesTheOldFileWhole) {
  test::TempDir dir;
  {
    Store store(dir.Path());
    store.Set("PlayerInfo", "old");
    ASSERT_TRUE(store.Flush());
  }
  const std::string before = test::ReadFile(dir / "prefs.json");

  // Only the plain rename fails, so the new content gets as far as the temporary file and the last
  // step goes wrong.
  Store store(dir.Path(), Calls(false, true, true));
  store.Set("PlayerInfo", "new");
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot replace"));
  EXPECT_EQ(test::ReadFile(store.File()), before);
  // The one entry left is prefs.json itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
      << "no temp file left behind";
  EXPECT_EQ(store.Get("PlayerInfo"), "new") << "memory keeps the value for the next flush";
}

TEST(StoreTest, AFolderSyncThatFailsAfterTheRenameIsAFailedFlush) {
  struct Case {
    int error;
    bool flushed;  // false: the save may not survive a power loss
  };
  // Static, so that the replacement below can read it without capturing anything.
  static int syncError = 0;
  // EINVAL says that this kind of file system cannot sync a folder, which saving again would not
  // change, so the flush still counts as done. The other three are real write failures.
  const Case cases[] = {{EIO, false}, {ENOSPC, false}, {EDQUOT, false}, {EINVAL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    syncError = c.error;
    engine::FolderCalls calls = engine::FolderCalls::System();
    calls.syncFolder = [](int) { return errno = syncError, -1; };
    test::TempDir dir;
    Store store(dir.Path(), calls);
    store.Set("k", "v");
    engine::LogCapture log;
    EXPECT_EQ(store.Flush(), c.flushed);
    EXPECT_EQ(log.Count(LogLevel::Error), c.flushed ? 0u : 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.flushed ? 1u : 0u)
        << "a file system that cannot sync a folder at all is only warned about";
    // The sync comes after the rename, so even a flush reported as failed has replaced the file,
    // and a fresh store reads the new value.
    EXPECT_EQ(Store(dir.Path()).Get("k"), "v") << "the new file is in place either way";
  }
}

TEST(StoreTest, AFileThatCannotBeSetAsideIsNeverSavedOver) {
  PinnedClock clock;
  const std::string damaged = R"({"PlayerInfo": "the only copy)";
  struct Case {
    const char* name;
    // namesTaken fills up the names a damaged file could be moved to. keptAsIs tells that the file
    // must stay where it is and that saving is refused.
    bool namesTaken;
    engine::FolderCalls calls;
    bool keptAsIs;
  };
  const Case cases[] = {
      {"every name taken", true, engine::FolderCalls::System(), true},
      {"no RENAME_NOREPLACE nor hard links: copied aside", false, Calls(true, false, false), false},
      {"neither, and every name taken", true, Calls(true, false, false), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "prefs.json", damaged);
    if (c.namesTaken) {
      const std::string base = "prefs.json.corrupt-0";
      test::WriteFile(dir / base, "taken");
      // The first name has no number and the next ends in -2, so the loop starts at 2. Up to 1000
      // that makes 1000 names for this second, after which the store gives up.
      for (int n = 2; n <= 1000; ++n)
        test::WriteFile(dir / (base + "-" + std::to_string(n)), "taken");
    }
    engine::LogCapture log;
    Store store(dir.Path(), c.calls);
    EXPECT_FALSE(store.Has("PlayerInfo"));
    store.Set("PlayerInfo", "a new profile");
    if (c.keptAsIs) {
      EXPECT_TRUE(
          log.Contains(LogLevel::Error, "it is kept as it is and nothing is saved over it"));
      // The new value stays in memory only: replacing prefs.json here would destroy the one copy
      // of the damaged data.
      EXPECT_FALSE(store.Flush());
      EXPECT_TRUE(log.Contains(LogLevel::Error, "Move it out of the folder to save again"));
      EXPECT_EQ(test::ReadFile(dir / "prefs.json"), damaged);
    } else {
      EXPECT_TRUE(
          log.Contains(LogLevel::Error, "kept as " + (dir / "prefs.json.corrupt-0").string()));
      EXPECT_EQ(test::ReadFile(dir / "prefs.json.corrupt-0"), damaged);
      // Once the damaged bytes lie under another name, prefs.json may be replaced.
      EXPECT_TRUE(store.Flush());
      EXPECT_EQ(Store(dir.Path()).Get("PlayerInfo"), "a new profile");
    }
  }
}

TEST(StoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The binary case passes its length because the text starts with a zero byte. The deep one nests
  // kMaxDepth arrays inside an object, one level too many, and the large one is kMaxBytes of text
  // plus the JSON around it.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", R"({"PlayerInfo": "abc)"},
      {"not an object", R"(["PlayerInfo"])"},
      {"binary", std::string("\x00\xff\x01", 3)},
      {"too deep", R"({"PlayerInfo": "abc", "k": )" + std::string(Store::kMaxDepth, '[') +
                       std::string(Store::kMaxDepth, ']') + "}"},
      {"too large", R"({"PlayerInfo": ")" + std::string(Store::kMaxBytes, 'a') + R"("})"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    test::WriteFile(dir / "prefs.json", bytes);
    engine::LogCapture log;
    Store store(dir.Path());
    EXPECT_FALSE(store.Has("PlayerInfo"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    const std::vector<std::filesystem::path> aside = FilesIn(dir.Path());
    // One file means that the damaged one was moved: there is no prefs.json until the first flush.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("prefs.json.corrupt-", 0), 0u);
    EXPECT_EQ(test::ReadFile(aside[0]), bytes);
  }
}

TEST(StoreTest, EveryFileSetAsideKeepsANameOfItsOwnWithinOneSecond) {
  test::TempDir dir;
  PinnedClock clock;
  const std::vector<std::string> damaged = {"{one", "{two", "{three"};
  for (const std::string& bytes : damaged) {
    test::WriteFile(dir / "prefs.json", bytes);
    // Opening the store is enough to set the file aside; nothing is read or saved.
    Store store(dir.Path());
  }
  std::set<std::string> kept;
  for (const std::filesystem::path& file : FilesIn(dir.Path()))
    kept.insert(test::ReadFile(file));
  // Three different contents survive, so no file took a name already in use and replaced an
  // earlier one.
  EXPECT_EQ(kept, std::set<std::string>(damaged.begin(), damaged.end()));
}

TEST(StoreTest, EntriesThatAreNotTextsAreSetAsideAndTheRestLoads) {
  test::TempDir dir;
  PinnedClock clock;
  const std::string damaged =
      R"({"PlayerInfo": "profile", "volume": 3, "list": [1, {"a": null}], "k": "v"})";
  test::WriteFile(dir / "prefs.json", damaged);
  engine::LogCapture log;
  Store store(dir.Path());
  EXPECT_EQ(store.Get("PlayerInfo"), "profile");
  EXPECT_EQ(store.Get("k"), "v");
  EXPECT_FALSE(store.Has("volume"));
  // The names are listed in sorted order, although "volume" comes first in the file.
  EXPECT_TRUE(log.Contains(LogLevel::Error, R"("list", "volume" are not texts)"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "the file as it was is kept as " + (dir / "prefs.json.kept-unreadable-entry-").string()));

  // The same damage again in the same second: a second file, the first one untouched.
  test::WriteFile(dir / "prefs.json", R"({"volume": 4})");
  // The first store is still open and keeps what it loaded; only the file beneath it has changed.
  Store again(dir.Path());
  std::vector<nlohmann::json> aside;
  std::vector<std::string> kept;
  for (const std::filesystem::path& file : FilesIn(dir.Path())) {
    const std::string name = file.filename().string();
    // Two kinds of file are kept: corrupt files hold just the entries that were not texts, as
    // JSON, while kept files hold the whole original, byte for byte.
    if (name.rfind("prefs.json.corrupt-", 0) == 0)
      aside.push_back(nlohmann::json::parse(test::ReadFile(file)));
    if (name.rfind("prefs.json.kept-unreadable-entry-", 0) == 0)
      kept.push_back(test::ReadFile(file));
  }
  EXPECT_EQ(aside, (std::vector<nlohmann::json>{
                       nlohmann::json::parse(R"({"list": [1, {"a": null}], "volume": 3})"),
                       nlohmann::json::parse(R"({"volume": 4})")}));
  EXPECT_EQ(kept, (std::vector<std::string>{damaged, R"({"volume": 4})"})) << "byte for byte";

  // The first store writes its own memory, so the file ends up with the two texts it loaded,
  // without the volume the second store found.
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(store.File())),
            nlohmann::json::parse(R"({"PlayerInfo": "profile", "k": "v"})"));
}

TEST(StoreTest, AKeyGivenTwiceReadsItsFirstTextKeepsEveryOneAndTheFileAsItWas) {
  test::TempDir dir;
  PinnedClock clock;
  const std::string twice = R"({"PlayerInfo": "first", "k": "v", "PlayerInfo": "second"})";
  test::WriteFile(dir / "prefs.json", twice);
  const std::filesystem::path copy = dir / "prefs.json.kept-duplicate-entry-0";
  // Nothing is flushed between the two starts, so the second one finds the same file. It must
  // recognise the copy already made and not add another.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "a start before the first save");
    engine::LogCapture log;
    Store store(dir.Path());
    EXPECT_EQ(store.Get("PlayerInfo"), "first");
    EXPECT_EQ(store.GetAll("PlayerInfo"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(store.GetAll("k"), std::vector<std::string>{"v"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gives \"PlayerInfo\" more than once"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the file as it was is kept as " + copy.string()));
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u) << "kept once";
  }
  EXPECT_EQ(test::ReadFile(copy), twice);
  Store store(dir.Path());
  store.Set("PlayerInfo", "played on");
  // Setting the key replaces both loaded texts with the one new value, and the flush then writes a
  // file without the duplicate.
  EXPECT_EQ(store.GetAll("PlayerInfo"), std::vector<std::string>{"played on"});
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Store(dir.Path()).GetAll("PlayerInfo"), std::vector<std::string>{"played on"});
  EXPECT_EQ(test::ReadFile(copy), twice);
}

TEST(StoreTest, CopiesKeptAsLoadedAreCappedOldestFirstAndOneThatCannotBeMadeStopsTheSaves) {
  test::TempDir dir;
  PinnedClock clock;
  // Three more than the limit, so the copies numbered 0, 1 and 2 have to go and 3 becomes the
  // oldest one left.
  const size_t copies = Store::kMaxKeptCopies + 3;
  for (size_t i = 0; i < copies; ++i) {
    test::WriteFile(dir / "prefs.json", R"({"n": ")" + std::to_string(i) + R"("})");
    Store store(dir.Path());
    const std::optional<std::filesystem::path> copy = store.KeepAsLoaded("repaired-field");
    ASSERT_TRUE(copy);
    // A second reason for the same loaded file gives back the first copy's path and makes no new
    // file.
    EXPECT_EQ(store.KeepAsLoaded("misfit-board"), copy) << "once per load";
    EXPECT_EQ(test::ReadFile(*copy), test::ReadFile(dir / "prefs.json"));
    ASSERT_TRUE(store.Flush());
  }
  std::vector<std::string> kept;
  for (const std::filesystem::path& file : FilesIn(dir.Path())) {
    if (file.filename() != "prefs.json")
      kept.push_back(nlohmann::json::parse(test::ReadFile(file))["n"]);
  }
  // Sorted as numbers, since as text "10" would come before "9".
  std::sort(kept.begin(), kept.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  ASSERT_EQ(kept.size(), Store::kMaxKeptCopies);
  EXPECT_EQ(kept.front(), std::to_string(copies - Store::kMaxKeptCopies)) << "the oldest went";
  EXPECT_EQ(kept.back(), std::to_string(copies - 1));

  // No name left in this second (a folder that cannot be removed holds the last one): the file
  // stays as it is and no flush replaces it.
  test::WriteFile(dir / "prefs.json", R"({"n": "last"})");
  std::filesystem::create_directory(dir / "prefs.json.kept-repaired-field-0-1000");
  Store store(dir.Path());
  EXPECT_EQ(store.KeepAsLoaded("repaired-field"), std::nullopt);
  store.Set("n", "new");
  engine::LogCapture log;
  // The log is captured only after KeepAsLoaded has failed, so the line checked below comes from
  // Flush, which refuses as long as the loaded file has no copy.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be kept aside"));
  EXPECT_EQ(test::ReadFile(dir / "prefs.json"), R"({"n": "last"})");
}

TEST(StoreTest, EntriesThatCannotBeSetAsideAreWrittenBackAsTheyWere) {
  test::TempDir dir;
  PinnedClock clock;
  test::WriteFile(dir / "prefs.json.corrupt-0", "taken");
  // Uses up the names the rejected entry could be saved under. Unlike a file that cannot be parsed
  // at all, this one is still readable, so saving can go on.
  for (int n = 2; n <= 1000; ++n)
    test::WriteFile(dir / ("prefs.json.corrupt-0-" + std::to_string(n)), "taken");
  test::WriteFile(dir / "prefs.json", R"({"PlayerInfo": "profile", "list": [1, {"a": null}]})");
  engine::LogCapture log;
  Store store(dir.Path());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in the file as they are"));
  store.Set("PlayerInfo", "played on");
  ASSERT_TRUE(store.Flush());
  // The new text and the untouched list stand side by side, so the entry that could not be set
  // aside is not lost by saving.
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(store.File())),
            nlohmann::json::parse(R"({"PlayerInfo": "played on", "list": [1, {"a": null}]})"));
}

TEST(StoreTest, APlantedLinkOrFifoUnderTheStoresNamesIsNeverWrittenNorHangs) {
  test::TempDir dir;
  test::WriteFile(dir / "victim", "the player's other file");
  std::filesystem::create_directories(dir / "data");
  // Builds the name of the temporary file from this process's id. A link waiting under that name
  // must not be followed, or the save would write into the file it points to.
  const std::string temp = std::string("prefs.json.tmp-") + std::to_string(getpid());
  std::filesystem::create_symlink(dir / "victim", dir / "data" / temp);
  // Opening a FIFO to read it would wait for a writer, so the store has to notice the file's type
  // without blocking.
  ASSERT_EQ(mkfifo((dir / "data/prefs.json").c_str(), 0600), 0);
  engine::LogCapture log;
  Store store(dir / "data");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "it is no regular file"));
  store.Set("k", "v");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(test::ReadFile(dir / "victim"), "the player's other file");
  // symlink_status looks at the entry itself, so a link pointing to a regular file would not pass.
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "data/prefs.json")));
  EXPECT_EQ(Store(dir / "data").Get("k"), "v");
}

TEST(StoreTest, AStoreThatWouldNotLoadAgainIsNotWritten) {
  test::TempDir dir;
  Store store(dir.Path());
  store.Set("k", "v");
  ASSERT_TRUE(store.Flush());
  // The value alone is kMaxBytes long, so with its key and quotes the file would exceed what a
  // later load accepts. The flush must refuse before it replaces the good file.
  store.Set("big", std::string(Store::kMaxBytes, 'a'));
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "would not load again"));
  EXPECT_EQ(Store(dir.Path()).Get("k"), "v");
  EXPECT_FALSE(Store(dir.Path()).Has("big"));
}

TEST(StoreTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
  test::TempDir dir;
  // Only the first two have the store's own temporary prefix. The others differ from it in one
  // part or another, such as other.tmp-1, which has the ending but not the name.
  for (const char* name : {"prefs.json.tmp-17", "prefs.json.tmp-4242", "prefs.json",
                           "prefs.json.corrupt-1", "quorvix.lock", "other.tmp-1"}) {
    test::WriteFile(dir / name, "x");
  }
  EXPECT_EQ(Store::RemoveStaleTemporaryFiles(dir.Path()), 2);
  std::vector<std::string> left;
  for (const std::filesystem::path& file : FilesIn(dir.Path()))
    left.push_back(file.filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"other.tmp-1", "prefs.json", "prefs.json.corrupt-1",
                                            "quorvix.lock"}));
}

TEST(StoreTest, UnwritableFolderLogsEachFailedFlush) {
  test::TempDir dir;
  // A regular file stands where a folder is needed, so the store's folder cannot be created
  // beneath it.
  test::WriteFile(dir / "not-a-folder", "file");
  Store store(dir / "not-a-folder" / "data");
  store.Set("k", "v");
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  // Nothing was set in between, so the failed flush must leave the change pending; the second call
  // tries again and logs its own error.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(store.Get("k"), "v");
}

}  // namespace
