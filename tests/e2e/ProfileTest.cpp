// The profile reaches the data folder the way a player's run leaves it: every minute, on pause,
// on quit and when the process is told to end.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/DumpView.h"
#include "e2e/GameProcess.h"
#include "e2e/RunQuorvix.h"
#include "player/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

using test::Game;
using test::StoredProfile;

// Each test plays the game as a child process, then deciphers prefs.json from outside to see what
// a save left there. Do returns only after the game has answered with a dump, so files can be
// checked right after it; after a quit or a signal, Wait must come first, because the last save
// happens on the way out. A second Game on the same folder stands for the next start. Tests that
// loop over cases with their own starting state give each a fresh folder, so no profile carries
// over.
class ProfileTest : public testing::Test {
 protected:
  test::TempDir data_;
};

TEST_F(ProfileTest, SavedEveryMinuteAndOnQuit) {
  Game game(data_.Path());
  game.Do("wait 59\n");
  EXPECT_FALSE(std::filesystem::exists(data_ / "prefs.json")) << "nothing before the minute";
  // 59 + 2 seconds pass the one-minute mark, and the game is still running when the file is read.
  game.Do("wait 2\n");
  const std::optional<PlayerInfo> profile = StoredProfile(data_.Path());
  ASSERT_TRUE(profile) << "saved at the minute, while the game runs";
  EXPECT_EQ(profile->currLevel, 1);
  EXPECT_EQ(profile->loginDay, 1);
  EXPECT_TRUE(profile->itemInfos.empty());
  EXPECT_EQ(profile->lastExitDateTime, DateTime()) << "no pause or quit yet";

  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
  // Quitting stamps the exit time, which tells this save from the one made at the minute.
  EXPECT_NE(StoredProfile(data_.Path())->lastExitDateTime, DateTime());
}

// F11 (Alt+Enter in a window) and the settings' toggle switch the same full screen; the profile
// keeps it, and the next start shows it again.
TEST_F(ProfileTest, TheFullScreenIsKeptAndRestoredAtTheNextStart) {
  // The result is false both for a toggle that is off and for a dump without one, so the settings
  // window has to be open for it to mean anything.
  const auto shownOn = [](const std::string& dump) {
    const nlohmann::json doc = nlohmann::json::parse(dump);
    const nlohmann::json* toggle = test::FindNode(doc["root"], "FullScreen");
    return toggle != nullptr && toggle->value("on", false);
  };
  {
    Game game(data_.Path());
    // The pause is what writes the profile here, so the setting can be read while the game still
    // runs.
    game.Do("key F11\nframes 1\npause\n");
    ASSERT_TRUE(StoredProfile(data_.Path()));
    EXPECT_TRUE(StoredProfile(data_.Path())->isFullScreen);
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
  }
  {
    // Opened with the settings window, so that the toggle is in the dump.
    Game game(data_.Path(), {"--open", "SettingPanel"}, {});
    EXPECT_TRUE(shownOn(game.Do("frames 1\n"))) << "restored from the profile";
    EXPECT_FALSE(shownOn(game.Do("key F11\nframes 1\n")));
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
  }
  EXPECT_FALSE(StoredProfile(data_.Path())->isFullScreen);
}

TEST_F(ProfileTest, PauseSavesAndAQuitSignalSavesBeforeTheProcessEnds) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    test::TempDir data;
    Game game(data.Path());
    game.Do("frames 2\npause\n");
    ASSERT_TRUE(StoredProfile(data.Path())) << "pause saves";
    // With the file gone, a profile found after the signal can only come from the save made while
    // ending.
    std::filesystem::remove(data / "prefs.json");
    game.Do("resume\n");
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.json")) << "resume changes nothing";

    // The game waits for its next command; the signal ends it through its quit callbacks.
    game.Signal(signal);
    // Wait gives -1 for a process killed by a signal, so 0 means the game caught it and exited by
    // itself.
    EXPECT_EQ(game.Wait(), 0);
    const std::optional<PlayerInfo> profile = StoredProfile(data.Path());
    ASSERT_TRUE(profile);
    EXPECT_NE(profile->lastExitDateTime, DateTime());
  }
}

TEST_F(ProfileTest, AQuitOrASignalInTheFirstFramesKeepsTheSavedBoard) {
  PlayerInfo profile;
  profile.currLevel = 4;
  profile.loginDay = 1;
  // Kinds run from 2 to 64: column 4, row 3 gives (4 + 6) % 6 = 4, and 2 << 4 is 32. Neighbours in
  // a row differ by one step and in a column by two, so no two touching tiles are alike.
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r)
      profile.itemInfos.emplace_back(static_cast<DetailType>(2 << ((c + 2 * r) % 6)), c, r);
  }
  // 0 is no signal here: it selects the quit command.
  for (const int signal : {0, SIGTERM}) {
    for (int frames = 0; frames <= 8; ++frames) {
      SCOPED_TRACE((signal == 0 ? "quit after " : "SIGTERM after ") + std::to_string(frames) +
                   " frames");
      test::TempDir data;
      engine::Store store(data.Path());
      store.Set("PlayerInfo", *DESEncrypt::Encrypt(profile.ToJson()));
      // The profile must be on disk before the game starts, or the game would begin without a
      // board.
      ASSERT_TRUE(store.Flush());
      Game game(data.Path());
      // Once the game reads its script, so its signal handlers are in place.
      game.Do(frames > 0 ? "frames " + std::to_string(frames) + "\n" : "");
      if (signal == 0)
        game.Send("quit\n");
      else
        game.Signal(signal);
      EXPECT_EQ(game.Wait(), 0);
      const std::optional<PlayerInfo> saved = StoredProfile(data.Path());
      ASSERT_TRUE(saved);
      // The vectors are compared in order, so the board must be saved column by column, as it was
      // built above.
      EXPECT_EQ(saved->itemInfos, profile.itemInfos);
    }
  }
}

TEST_F(ProfileTest, ADamagedLevelTableStopsTheStartAndLeavesTheProfileAsItIs) {
  {
    Game game(data_.Path());
    game.Do("frames 2\n");
    game.Send("quit\n");
    ASSERT_EQ(game.Wait(), 0);
  }
  // Kept as raw bytes, so that even a rewrite of the same profile under a new exit time would be
  // noticed at the end.
  const std::string stored = test::ReadFile(data_ / "prefs.json");
  test::TempDir assets;
  // The assets folder is found two levels up from the executable, beside the folder that holds it.
  // The test damages a copy, because other tests use the original.
  std::filesystem::copy(std::filesystem::path(QUORVIX_EXE).parent_path().parent_path() / "assets",
                        assets.Path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path table = assets / "Data" / "Level.bytes";
  const std::string bytes = test::ReadFile(table);
  // Half the table is cut off, so the file exists and opens but its content is incomplete.
  test::WriteFile(table, bytes.substr(0, bytes.size() / 2));
  test::TempDir log;
  const test::RunResult run =
      test::RunQuorvix(QUORVIX_EXE,
                       "--headless --data-dir " + data_.Path().string() + " --assets " +
                           assets.Path().string() + " --script -",
                       "frames 5\nquit\n", log / "stderr");
  EXPECT_EQ(run.code, 1);
  const std::string err = test::ReadFile(log / "stderr");
  EXPECT_NE(err.find(table.string() + "\" is damaged"), std::string::npos) << err;
  EXPECT_EQ(test::ReadFile(data_ / "prefs.json"), stored);
}

TEST_F(ProfileTest, AReaderOfTheOutputThatIsGoneFailsTheDumpAndTheGameStillSaves) {
  Game game(data_.Path());
  game.Do("frames 2\n");
  game.CloseOutput();
  // Send and not Do, which would read the reply from the stream just closed.
  game.Send("dump -\nframes 5\n");
  EXPECT_EQ(game.Wait(), 1) << "no death by SIGPIPE; the failed dump ends the run";
  const std::optional<PlayerInfo> profile = StoredProfile(data_.Path());
  ASSERT_TRUE(profile);
  EXPECT_NE(profile->lastExitDateTime, DateTime());
}

TEST_F(ProfileTest, AStartRemovesTheTemporaryFilesOfSavesCutShort) {
  test::WriteFile(data_ / "prefs.json.tmp-99999", std::string(4096, 'x'));
  Game game(data_.Path());
  game.Do("frames 2\n");
  // Do has returned, so the start is over and the clean-up must already have happened.
  EXPECT_FALSE(std::filesystem::exists(data_ / "prefs.json.tmp-99999"));
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
}

TEST_F(ProfileTest, StartsUnderAWrongKeyNeverLoseTheProfile) {
  {
    Game game(data_.Path());
    game.Do("frames 2\n");
    game.Send("quit\n");
    ASSERT_EQ(game.Wait(), 0);
  }
  // The reference for the end of the test: its first login time identifies this profile, and its
  // exit time shows whether it was played later.
  const std::optional<PlayerInfo> real = StoredProfile(data_.Path());
  ASSERT_TRUE(real);

  // A wrong key twice (a new profile is saved under it), then the right key once more.
  for (const char* key : {"11111111111111111111111111111111", "11111111111111111111111111111111",
                          static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(key == nullptr ? "right key" : "wrong key");
    // A null key leaves the environment alone, so the last run uses the key of the settings again.
    Game game(data_.Path(), key);
    game.Do("frames 2\n");
    game.Send("quit\n");
    ASSERT_EQ(game.Wait(), 0);
  }
  const std::optional<PlayerInfo> back = StoredProfile(data_.Path());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->firstLoginDateTime, real->firstLoginDateTime) << "the real profile is back";
  EXPECT_NE(back->lastExitDateTime, real->lastExitDateTime) << "and it is played on";
  EXPECT_TRUE(engine::Store(data_.Path()).Has("PlayerInfo.corrupt-2"))
      << "the profile of the wrong key is kept for its key";
}

TEST_F(ProfileTest, ARunWhoseLastSaveFailsEndsNonZero) {
  struct Case {
    const char* name;
    bool folderBackBeforeQuit;
    int code;
  };
  for (const Case& c : {Case{"folder gone", false, 1}, Case{"folder back", true, 0}}) {
    SCOPED_TRACE(c.name);
    test::TempDir data;
    // A folder below the temporary one, so it can be moved away and replaced while the game runs.
    const std::filesystem::path folder = data / "data";
    Game game(folder);
    game.Do("frames 2\n");
    std::filesystem::rename(folder, data / "moved");
    // A plain file under the folder's name also keeps the game from simply creating the folder
    // again.
    test::WriteFile(folder, "a file where the data folder should be");
    // The save on pause fails in both cases. The second case still expects 0, so an earlier failed
    // save does not decide the exit code; the last one does.
    game.Do("pause\nresume\n");
    if (c.folderBackBeforeQuit) {
      // The file has to go first, as a folder cannot be renamed onto a plain file.
      std::filesystem::remove(folder);
      std::filesystem::rename(data / "moved", folder);
    }
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), c.code);
    EXPECT_EQ(StoredProfile(folder).has_value(), c.folderBackBeforeQuit)
        << "the quit save tries again";
  }
}

TEST_F(ProfileTest, AFolderSyncThatFailsAfterTheQuitSaveEndsTheRunNonZero) {
  // The preloaded fsync compares this path with what /proc/self/fd reports, which has symbolic
  // links resolved. An unresolved path would never match, and no sync would fail.
  const std::filesystem::path folder = std::filesystem::canonical(data_.Path());
  // The entry below replaces the whole variable for the child, so options already set are appended
  // after a colon: detect_leaks=0 becomes verify_asan_link_order=0:detect_leaks=0.
  const char* asan = std::getenv("ASAN_OPTIONS");
  Game game(folder, {},
            {{"LD_PRELOAD", FAIL_FOLDER_SYNC},
             {"QUORVIX_TEST_FAIL_SYNC", folder.string()},
             // A sanitized game would otherwise refuse a library loaded before its runtime.
             {"ASAN_OPTIONS", std::string("verify_asan_link_order=0") +
                                  (asan != nullptr ? ":" : "") + (asan != nullptr ? asan : "")}},
            data_ / "err.txt");
  game.Do("frames 2\n");
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 1);
  const std::string err = test::ReadFile(data_ / "err.txt");
  // Only the folder's sync fails, not that of the file, so the message has to say both that
  // prefs.json is written and that it may still be lost.
  EXPECT_NE(err.find("store: cannot sync " + folder.string() + ": Input/output error; " +
                     (folder / "prefs.json").string() +
                     " is written but may not survive a power "
                     "loss"),
            std::string::npos)
      << err;
}

TEST_F(ProfileTest, WithoutAUsableKeyTheStoredProfileIsLeftAloneAndTheRunEndsNonZero) {
  {
    Game game(data_.Path());
    game.Do("frames 2\n");
    game.Send("quit\n");
    ASSERT_EQ(game.Wait(), 0);
  }
  const std::string before = test::ReadFile(data_ / "prefs.json");
  Game game(data_.Path(), "");
  game.Do("frames 2\n");
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 1);
  // Byte for byte the same: the second run may not even save the old profile again.
  EXPECT_EQ(test::ReadFile(data_ / "prefs.json"), before);
}

}  // namespace
