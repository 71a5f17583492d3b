// Sound and feedback in play, through --script - on a level-3 profile: a refused tap, the
// settings window and its mute kept across runs, and what --audio-out records of a merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/DumpView.h"
#include "e2e/GameProcess.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Folder.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using test::TapVisible;
using test::Visible;

// The 64 at the top-left has no same-valued neighbour; the 8 at (2, 2) merges six 8s, which
// pays gold and crosses into level 4.
const int kBoard[5][5] = {{64, 2, 8, 4, 2},
                          {4, 128, 8, 32, 16},
                          {128, 8, 8, 8, 16},
                          {8, 512, 8, 32, 64},
                          {1024, 2, 128, 512, 32}};

// Seeds `dir` with a saved game, written as encrypted JSON under the "PlayerInfo" key. It has to
// run before a test::Game starts on that folder. Level, score and gold are fixed, so tests can
// expect exact texts such as "480" and "1234"; only the mute flag and the music volume vary.
void StoreProfile(const std::filesystem::path& dir, bool isMute, double bgVolume) {
  std::string error;
  engine::Folder::Make(dir, error);
  PlayerInfo profile;
  profile.currLevel = 3;
  profile.currScore = 480;
  profile.maxScore = 2500;
  profile.gold = 1234;
  profile.loginDay = 1;
  profile.isMute = isMute;
  profile.bgVolume = bgVolume;
  // kBoard is written as it looks, row first, while an item takes its column before its row: the
  // 512 at kBoard[3][1] is stored with column 1, row 3.
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r)
      profile.itemInfos.emplace_back(static_cast<DetailType>(kBoard[r][c]), c, r);
  }
  // Flush comes last so that the profile is in the folder before the game process reads it.
  engine::Store store(dir);
  store.Set("PlayerInfo", *DESEncrypt::Encrypt(profile.ToJson()));
  store.Flush();
}

// Every clip the dump shows playing.
void CollectSounds(const json& node, std::vector<std::string>& out) {
  // A node without "sounds" counts as playing nothing. A clip playing on two nodes is listed
  // twice.
  for (const json& sound : node.value("sounds", json::array()))
    out.push_back(sound);
  // Indexing a const json needs the key to exist, so each node of a dump must carry "children",
  // even if empty.
  for (const json& child : node["children"])
    CollectSounds(child, out);
}

std::vector<std::string> Sounds(const json& dump) {
  std::vector<std::string> sounds;
  CollectSounds(dump["root"], sounds);
  return sounds;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Gives each test its own empty data folder and keeps the latest dump as raw text, so the json
// that Do returns and the board that Board reads describe the same moment. Board has nothing to
// read until Do has run once.
class SoundPlayTest : public testing::Test {
 protected:
  json Do(test::Game& game, const std::string& lines) {
    line_ = game.Do(lines);
    return json::parse(line_);
  }
  test::BoardView Board() const { return test::ReadBoard(line_); }

  test::TempDir data_;
  std::string line_;
};

TEST_F(SoundPlayTest, ALoneTapShakesTheTileWithTheRefusedSoundAndChangesNothing) {
  StoreProfile(data_.Path(), false, 0.5);
  test::Game game(data_.Path());
  json dump = Do(game, "wait 2\n");
  const test::BoardView before = Board();
  // A copy of the tile at rest, the reference for both the shaken and the settled position.
  const test::Tile lone = *before.At(0, 0);
  ASSERT_EQ(lone.kind, 64);
  EXPECT_FALSE(Contains(Sounds(dump), "Sounds/refuse"));

  // Four frames are short enough to catch the tile off its cell with the sound still playing.
  dump = Do(game, test::Tap(lone.x, lone.y) + "frames 4\n");
  EXPECT_TRUE(Contains(Sounds(dump), "Sounds/refuse"));
  EXPECT_FALSE(Contains(Sounds(dump), "Sounds/merge"));
  EXPECT_GT(std::abs(Board().At(0, 0)->x - lone.x), 1.0) << "shaking";
  EXPECT_EQ(Board().At(0, 0)->y, lone.y) << "only sideways";

  // Half a second outlasts the shake. The exact comparison of x below demands that the tile ends
  // on its starting position, not merely near it.
  dump = Do(game, "wait 0.5\n");
  const test::BoardView after = Board();
  EXPECT_EQ(after.At(0, 0)->x, lone.x) << "back on its cell";
  // Equal counts are required first, so that the loop over the old cells also rules out added
  // tiles.
  ASSERT_EQ(after.tiles.size(), before.tiles.size());
  for (const auto& [cell, tile] : before.tiles)
    EXPECT_EQ(after.At(cell.first, cell.second)->kind, tile.kind);
  EXPECT_EQ(test::FindNode(dump["root"], "Text_Scrore")->value("text", ""), "480");
  EXPECT_EQ(test::FindNode(dump["root"], "Text_Gold")->value("text", ""), "1234");

  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
}

TEST_F(SoundPlayTest, AMergeSoundsShowsTheNewLevelAndCountsItsCoinsAsTheyLand) {
  StoreProfile(data_.Path(), false, 0.5);
  test::Game game(data_.Path());
  json dump = Do(game, "wait 2\n");
  const test::Tile eight = *Board().At(2, 2);
  ASSERT_EQ(eight.kind, 8);
  // The grown tile pops: for a moment a 16 stands larger than a tile.
  double widest = 0;
  // Gathered over all sampled frames, since the clip need not be playing in any particular one.
  bool merged = false;
  dump = Do(game, test::Tap(eight.x, eight.y) + "wait 0.25\n");
  for (int frame = 0; frame < 20; ++frame) {
    dump = Do(game, "frames 1\n");
    merged = merged || Contains(Sounds(dump), "Sounds/merge");
    // The board already holds 16s at (1, 4) and (2, 4), so one reading proves little; the widest
    // visible 16 over twenty single frames is what must exceed 125.
    for (const json& tile : test::FindNode(dump["root"], "Grid")->at("children")) {
      if (tile.value("sprite", "") == "bg_style1_16" && tile.value("visible", false))
        widest = std::max(widest, tile["rect"][2].get<double>());
    }
  }
  EXPECT_GT(widest, 125.0);
  EXPECT_TRUE(merged);
  dump = Do(game, "wait 0.3\n");
  EXPECT_TRUE(Contains(Sounds(dump), "Sounds/levelup"));
  // Points into `dump`, so it is good only until the next Do replaces that.
  const json* banner = Visible(dump["root"], "LevelBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(test::FindNode(*banner, "Text")->value("text", ""), "Level 4");
  EXPECT_EQ(test::FindNode(dump["root"], "Text_Gold")->value("text", ""), "1234")
      << "the coins are still to land";
  std::vector<int> counted;
  // Samples the gold text every third frame for 120 frames and keeps only changes: 1234, 1234,
  // 1264 would leave 1234, 1264.
  for (int step = 0; step < 40; ++step) {
    dump = Do(game, "frames 3\n");
    const int shown = std::stoi(test::FindNode(dump["root"], "Text_Gold")->value("text", "0"));
    if (counted.empty() || counted.back() != shown)
      counted.push_back(shown);
  }
  // At least four different totals, so two or more lie between the first and the last.
  EXPECT_GT(counted.size(), 3u) << "coin by coin, not in one jump";
  // Six merged tiles at 30 gold each: 1234 + 180 = 1414.
  EXPECT_EQ(counted.back(), 1234 + 6 * 30);
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
  EXPECT_EQ(Visible(dump["root"], "LevelBanner"), nullptr) << "the banner has gone";
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
}

TEST_F(SoundPlayTest, MuteInTheSettingsWindowIsSavedAndKeptAcrossARestart) {
  StoreProfile(data_.Path(), false, 0.5);
  {
    test::Game game(data_.Path());
    json dump = Do(game, "wait 2\n");
    dump = Do(game, TapVisible(dump, "Btn_Setting") + "wait 0.5\n");
    ASSERT_NE(Visible(dump["root"], "SettingPanel"), nullptr);
    // The fallback is the opposite of what is expected, here and in the other "on" checks, so a
    // missing field fails instead of passing.
    EXPECT_EQ(Visible(dump["root"], "Mute")->value("on", true), false);
    EXPECT_NEAR(Visible(dump["root"], "Music")->value("fill", -1.0), 0.5, 1e-3);
    dump = Do(game, TapVisible(dump, "Mute") + "frames 2\n");
    EXPECT_EQ(Visible(dump["root"], "Mute")->value("on", false), true);
    dump = Do(game, "key Escape\nwait 0.5\n");
    EXPECT_EQ(Visible(dump["root"], "SettingPanel"), nullptr) << "Escape closes it";
    game.Send("quit\n");
    // The process must have ended before its saved profile is read and a second game opens the
    // same folder.
    ASSERT_EQ(game.Wait(), 0);
  }
  std::optional<PlayerInfo> stored = test::StoredProfile(data_.Path());
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isMute);

  test::Game game(data_.Path());
  json dump = Do(game, "wait 2\n");
  dump = Do(game, TapVisible(dump, "Btn_Setting") + "wait 0.5\n");
  EXPECT_EQ(Visible(dump["root"], "Mute")->value("on", false), true) << "kept across the restart";
  // The key is pressed with the settings window open, so the toggle has to change along with the
  // setting.
  dump = Do(game, "key m\nframes 2\n");
  EXPECT_EQ(Visible(dump["root"], "Mute")->value("on", true), false)
      << "M unmutes, and the open window follows";
  game.Send("quit\n");
  ASSERT_EQ(game.Wait(), 0);
  stored = test::StoredProfile(data_.Path());
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->isMute);
}

// What --audio-out writes while the script merges six 8s: 2.6 s of game time.
std::string RecordMerge(const std::filesystem::path& dir) {
  // The recording lies beside the game's data folder; the profile is expected in `dir`/data
  // beforehand.
  const std::filesystem::path file = dir / "sound.wav";
  test::Game game(dir / "data", {"--audio-out", file.string()}, {});
  const test::BoardView board = test::ReadBoard(game.Do("wait 2\n"));
  const test::Tile* eight = board.At(2, 2);
  // ASSERT_NE returns without a value and so cannot be used in a function that returns a string.
  EXPECT_NE(eight, nullptr);
  if (eight != nullptr)
    game.Send(test::Tap(eight->x, eight->y) + "wait 0.6\nquit\n");
  // The recording is read only after the game has ended.
  EXPECT_EQ(game.Wait(), 0);
  return test::ReadFile(file);
}

TEST_F(SoundPlayTest, TheRecordedMergeIsHeardTheSameEachRunAndSilentWhenMuted) {
  // No music: what is heard is the merge's own sounds.
  StoreProfile(data_.Path() / "heard" / "data", false, 0.0);
  const std::string heard = RecordMerge(data_.Path() / "heard");
  const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromBytes("heard", heard);
  ASSERT_TRUE(clip);
  // 2.6 s at 44100 frames a second is 114660 frames, each with a left and a right sample.
  EXPECT_EQ(clip->Samples()->Frames(), 114660u) << "2.6 s of game time, to the frame";
  const std::vector<int16_t>& samples = clip->Samples()->data;
  const auto firstHeard =
      std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  ASSERT_NE(firstHeard, samples.end());
  // Two seconds are 88200 frames, and the index counts single samples, so the first sound may come
  // at 176400 at the earliest.
  EXPECT_GE(firstHeard - samples.begin(), 2 * 88200) << "nothing before the tap at 2 s";

  // A folder of its own with the same profile, because the first run has already played on its
  // board. The files must match byte for byte.
  StoreProfile(data_.Path() / "again" / "data", false, 0.0);
  EXPECT_EQ(RecordMerge(data_.Path() / "again"), heard) << "the same every run";

  // Music is at half volume here, so silence shows that mute covers it as well as the effects. The
  // length stays the same: silence is recorded too.
  StoreProfile(data_.Path() / "muted" / "data", true, 0.5);
  const std::shared_ptr<engine::AudioClip> muted =
      engine::AudioClip::FromBytes("muted", RecordMerge(data_.Path() / "muted"));
  ASSERT_TRUE(muted);
  EXPECT_EQ(muted->Samples()->Frames(), 114660u);
  EXPECT_TRUE(std::all_of(muted->Samples()->data.begin(), muted->Samples()->data.end(),
                          [](int16_t s) { return s == 0; }))
      << "music and effects muted";
}

// How loud a stretch of a recording is: its root mean square and its peak, in dB of full scale.
struct Loudness {
  // -200 dB is what Decibels gives for silence, and also what remains when no window fits.
  double rms = -200;
  double peak = -200;
};

// Converts a linear level to dB: 1 gives 0, 0.5 about -6. The lower bound keeps zero from becoming
// minus infinity.
double Decibels(double level) {
  return 20 * std::log10(std::max(level, 1e-10));
}

// The loudest 0.3 s (by RMS, both sides, in steps of 10 ms) between `from` and `to` seconds.
Loudness Loudest(const engine::AudioSamples& sound, double from, double to) {
  const std::vector<int16_t>& data = sound.data;
  // Doubling after the cast keeps the index even, so a window starts on a left sample: 0.01 s is
  // 441 frames, index 882.
  const auto at = [](double seconds) { return static_cast<size_t>(seconds * 44100) * 2; };
  const size_t window = at(0.3);
  Loudness loudest;
  // Only whole windows count, and a `to` beyond the end of the recording is cut to its length.
  for (size_t start = at(from); start + window <= std::min(at(to), data.size());
       start += at(0.01)) {
    double sum = 0;
    int peak = 0;
    for (size_t i = start; i < start + window; ++i) {
      // Summed as double, as the squares of a loud window would overflow an int.
      sum += static_cast<double>(data[i]) * data[i];
      peak = std::max(peak, std::abs(static_cast<int>(data[i])));
    }
    const double rms = Decibels(std::sqrt(sum / static_cast<double>(window)) / 32768);
    // The peak belongs to the loudest window, so a higher one elsewhere in the stretch is not
    // reported. Of equal windows the earliest stays.
    if (rms > loudest.rms)
      loudest = {rms, Decibels(peak / 32768.0)};
  }
  return loudest;
}

TEST_F(SoundPlayTest, TheDollarCollectionIsNoLouderThanItsMomentNeeds) {
  // A new player follows the finger to the dollar board and collects it: 25 coins land at once.
  const std::filesystem::path file = data_.Path() / "guide.wav";
  // No profile is stored first, which is what makes this a new player.
  test::Game game(data_.Path() / "data", {"--audio-out", file.string()}, {});
  test::BoardView board = test::ReadBoard(game.Do("wait 0.5\n"));
  // Game time so far, kept in step with the waits sent, to find the collection in the recording
  // later: three taps would put it at 0.5 + 3 * 1.5 = 5 s.
  double now = 0.5;
  // Eight taps at most, so a guide that does not reach the dollar board fails the test instead of
  // looping on.
  for (int taps = 0; !board.AllDollars() && taps < 8; ++taps) {
    ASSERT_TRUE(board.finger);
    board = test::ReadBoard(
        game.Do(test::Tap(board.finger->first, board.finger->second) + "wait 1.5\n"));
    now += 1.5;
  }
  ASSERT_TRUE(board.AllDollars());
  const double collected = now;
  game.Send(test::Tap(board.tiles.begin()->second.x, board.tiles.begin()->second.y) +
            "wait 3\nquit\n");
  ASSERT_EQ(game.Wait(), 0);
  const std::shared_ptr<engine::AudioClip> clip =
      engine::AudioClip::FromBytes("guide", test::ReadFile(file));
  ASSERT_TRUE(clip);

  // The 1.5 s after the first guided tap, used as the yardstick for the collection.
  const Loudness merge = Loudest(*clip->Samples(), 0.5, 2.0);
  const Loudness collection = Loudest(*clip->Samples(), collected, collected + 3);
  SCOPED_TRACE(testing::Message() << "merge " << merge.rms << " dB RMS, " << merge.peak
                                  << " dB peak; collection " << collection.rms << ", "
                                  << collection.peak);
  // Rules out a near-silent yardstick before the collection is measured against it.
  EXPECT_GT(merge.rms, -40.0) << "the merge is heard";
  // 6 dB is about twice the amplitude.
  EXPECT_LT(collection.rms, merge.rms + 6) << "25 coins sound like a handful, not a blast";
  // A level of 0.6 is about -4.4 dB of full scale.
  EXPECT_LT(collection.peak, Decibels(0.6)) << "far from the limiter's ceiling";
}

}  // namespace
