// The profile reaches the data folder the way a player's run leaves it: every minute, on pause,
// on quit and when the process is told to end.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "e2e/GameProcess.h"
#include "player/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

using test::Game;
using test::StoredProfile;

class ProfileTest : public testing::Test {
 protected:
  test::TempDir data_;
};

TEST_F(ProfileTest, SavedEveryMinuteAndOnQuit) {
  Game game(data_.Path());
  game.Do("wait 59\n");
  EXPECT_FALSE(std::filesystem::exists(data_ / "prefs.json")) << "nothing before the minute";
  game.Do("wait 2\n");
  const std::optional<PlayerInfo> profile = StoredProfile(data_.Path());
  ASSERT_TRUE(profile) << "saved at the minute, while the game runs";
  EXPECT_EQ(profile->currLevel, 1);
  EXPECT_EQ(profile->loginDay, 1);
  EXPECT_TRUE(profile->itemInfos.empty());
  EXPECT_EQ(profile->lastExitDateTime, DateTime()) << "no pause or quit yet";

  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_NE(StoredProfile(data_.Path())->lastExitDateTime, DateTime());
}

TEST_F(ProfileTest, PauseSavesAndAQuitSignalSavesBeforeTheProcessEnds) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    test::TempDir data;
    Game game(data.Path());
    game.Do("frames 2\npause\n");
    ASSERT_TRUE(StoredProfile(data.Path())) << "pause saves";
    std::filesystem::remove(data / "prefs.json");
    game.Do("resume\n");
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.json")) << "resume changes nothing";

    // The game waits for its next command; the signal ends it through its quit callbacks.
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 0);
    const std::optional<PlayerInfo> profile = StoredProfile(data.Path());
    ASSERT_TRUE(profile);
    EXPECT_NE(profile->lastExitDateTime, DateTime());
  }
}

}  // namespace
