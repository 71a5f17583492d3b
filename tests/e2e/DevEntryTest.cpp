// The developer entry screen driven the way outside automation drives it: the real executable
// under --headless --script -, step by step, against a local HTTP server the test starts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "screens/DevEntry.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// The game on the developer entry screen; its stderr goes to a file the test reads.
class Game {
 public:
  Game(const test::TempDir& dir, std::vector<std::string> args,
       const std::map<std::string, std::string>& env = {})
      : errFile_(dir / "err.txt"),
        dataDir_(dir / "data"),
        process_(dataDir_, std::move(args), env, errFile_) {}

  // Runs the commands, then returns the dump that follows them.
  json Do(const std::string& lines) {
    // The newline added here ends the last command, so callers leave it off. Text that is not JSON
    // gives a discarded value instead of an exception.
    return json::parse(process_.Do(lines + "\n"), nullptr, false);
  }
  int Quit() {
    process_.Send("quit\n");
    return process_.Wait();
  }
  // Reads the file from its start on each call, so the result holds everything logged since the
  // game began, not only what is new.
  std::string Errors() const {
    std::ifstream in(errFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::optional<PlayerInfo> StoredProfile() const { return test::StoredProfile(dataDir_); }
  // Whether the running game has a shared library whose path holds `name` mapped.
  bool Maps(const std::string& name) const {
    // The kernel lists the files mapped at this moment, so a library loaded later appears only in
    // a later call. The process must still be running: ask before Quit.
    std::ifstream in("/proc/" + std::to_string(process_.Pid()) + "/maps");
    for (std::string line; std::getline(in, line);) {
      if (line.find(name) != std::string::npos)
        return true;
    }
    return false;
  }

 private:
  // Both paths must stay declared before process_, because members are built in this order and
  // process_ is given both.
  std::filesystem::path errFile_;
  std::filesystem::path dataDir_;
  test::Game process_;
};

// The first node of that name, depth first; null when there is none.
const json* Find(const json& node, const std::string& name) {
  // The result points into the dump it was found in, so that dump must be kept in a variable for
  // as long as the node is used.
  if (node.value("name", "") == name)
    return &node;
  const auto children = node.find("children");
  if (children == node.end())
    return nullptr;
  for (const json& child : *children) {
    if (const json* found = Find(child, name))
      return found;
  }
  return nullptr;
}

// Taps the middle of the node, whose rect is x, y, width and height: [100, 200, 60, 40] gives 130
// and 220.
std::string TapAt(const json& node) {
  const json& r = node["rect"];
  return "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
         std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
}

std::string TapOn(const json& dump, const std::string& name) {
  const json* node = Find(dump["root"], name);
  // A node that is missing gives a line such as "# no Btn_Scene" instead of a null dereference.
  return node != nullptr ? TapAt(*node) : "# no " + name;
}

// The sprite each reel shows in its window.
std::vector<std::string> ShownSymbols(const json& dump) {
  std::vector<std::string> shown;
  for (const char* reel : {"Reel0", "Reel1", "Reel2"}) {
    const json* node = Find(dump["root"], reel);
    // A missing reel is left out, so the caller finds fewer than three symbols and its size check
    // fails.
    if (node == nullptr)
      continue;
    const double top = (*node)["rect"][1].get<double>();
    for (const json& pic : (*Find(*node, "Strip"))["children"]) {
      // A picture counts as shown when its top plus 15 is less than 40 from the reel's top. With
      // the reel at 500, a picture at 485 gives 0 and counts, while one at 540 gives 55 and does
      // not.
      if (std::abs(pic["rect"][1].get<double>() + 15 - top) < 40)
        shown.push_back(pic.value("sprite", ""));
    }
  }
  return shown;
}

std::vector<std::string> ResultLines(const std::string& errors) {
  std::vector<std::string> results;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    // The first text reports a win and the second a loss, so each finished spin adds one line and
    // the last line belongs to the latest spin.
    if (line.find("Slots中奖了") != std::string::npos ||
        line.find("Slots未中奖") != std::string::npos)
      results.push_back(line);
  }
  return results;
}

class DevEntryTest : public testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(DevEntryTest, ThreeTapsOnTheSlotsGiveThreeSpinsThatRestOnTheirResult) {
  // -v: the results are information lines.
  Game game(dir_, {"-v", "--scene", "DevEntry", "--open", "SlotsPanel"});
  game.Do("wait 0.4");
  // The second and third taps come while the first spin is still turning, so the test needs them
  // to be remembered and played one after another.
  game.Do("tap 360 1150\nframes 2\ntap 360 1150\nframes 2\ntap 360 1150");
  // The spins end about 2, 5 and 8 s after the first tap.
  for (const auto& [wait, spins] : {std::pair{"2.2", 1u}, {"3", 2u}, {"3", 3u}}) {
    SCOPED_TRACE(spins);
    // The waits add up to 2.2, 5.2 and 8.2 s, each shortly after a spin ends and well before the
    // next one does, so the number of results is exact and the reels are at rest.
    const json dump = game.Do(std::string("wait ") + wait);
    const std::vector<std::string> results = ResultLines(game.Errors());
    ASSERT_EQ(results.size(), spins);
    const std::vector<std::string> shown = ShownSymbols(dump);
    ASSERT_EQ(shown.size(), 3u);
    const bool won = results.back().find("[info] Slots中奖了") != std::string::npos;
    const json* result = Find(dump["root"], "Result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->value("text", ""), won ? "You win!" : "No win");
    // Holds in both directions: three equal symbols without a win fail just as a win with unequal
    // symbols does.
    EXPECT_EQ(won, shown[0] == shown[1] && shown[1] == shown[2])
        << shown[0] << " " << shown[1] << " " << shown[2];
  }
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(DevEntryTest, TheSceneButtonEndsInStartWithTheGamesWindowsOpen) {
  Game game(dir_, {"-v", "--scene", "DevEntry"});
  const json before = game.Do("frames 3");
  // The position comes from the earlier dump, and the wait leaves time for the loading screen to
  // come and go before the tree is looked at.
  const json after = game.Do(TapOn(before, "Btn_Scene") + "\nwait 1.5");
  EXPECT_EQ(Find(after["root"], "DevEntry"), nullptr);
  EXPECT_EQ(Find(after["root"], "Loading"), nullptr);
  const json* windows = Find(after["root"], "panelParent");
  ASSERT_NE(windows, nullptr);
  for (const char* window : {"RewardShowUI", "GamePanel", "MainPanel"}) {
    SCOPED_TRACE(window);
    // The search starts at panelParent, so a node of the same name elsewhere in the scene does not
    // count as an open window.
    const json* node = Find(*windows, window);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE((*node)["visible"].get<bool>());
  }
  EXPECT_NE(Find(after["root"], "AnalyticsBootstrap"), nullptr);
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_NE(game.Errors().find("analytics: attribution started"), std::string::npos);
  EXPECT_NE(game.Errors().find("DevEntry: scene Start loaded"), std::string::npos);
}

// Taps the network-time button, then runs frames until its label changes (at most 10 s).
std::string FetchTime(Game& game) {
  const json start = game.Do("frames 3");
  game.Do(TapOn(start, "Btn_NetTime"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    const json dump = game.Do("frames 2");
    text = Find(dump["root"], "NetTime")->value("text", "");
    // Both the label before the tap and the one during the request mean there is no answer yet. If
    // the deadline passes, the last label is returned, and the caller's comparison fails and shows
    // it.
    if (text.find("Fetching") == std::string::npos && text != "网络时间 —")
      break;
  }
  return text;
}

TEST_F(DevEntryTest, TheNetworkTimeButtonShowsTheServersStampOrAFailure) {
  // The handler ignores the request it is given and answers each one with the same stamp, so the
  // label can be compared exactly.
  test::LocalHttpServer server([](const std::string&) {
    return test::LocalHttpServer::Ok(R"({"api": "time", "data": {"t": "1700000000123"}})");
  });
  {
    Game game(dir_, {"-v", "--scene", "DevEntry"}, {{"QUORVIX_TIME_URL", server.Url("/time")}});
    game.Do("frames 3");
    EXPECT_FALSE(game.Maps("libcurl")) << "libcurl and all it brings cost nothing until used";
    EXPECT_EQ(FetchTime(game), "网络时间 1700000000123");
    EXPECT_TRUE(game.Maps("libcurl"));
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_NE(game.Errors().find("[info] 当前网络时间戳 == 1700000000123"), std::string::npos);
  }
  {
    // A port nobody listens on refuses the connection at once, which tests the failure without
    // waiting for a timeout.
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) + "/";
    Game game(dir_, {"--scene", "DevEntry"}, {{"QUORVIX_TIME_URL", closed}});
    EXPECT_EQ(FetchTime(game), "网络时间 失败 Failed: cannot connect") << "a short reason";
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_NE(game.Errors().find("data.error="), std::string::npos);
  }
  // The shipped settings name no address: the row says so and nothing is sent or logged.
  Game game(dir_, {"--scene", "DevEntry"}, {{"QUORVIX_TIME_URL", ""}});
  EXPECT_EQ(FetchTime(game), "网络时间: 未设置地址 No time address set");
  EXPECT_FALSE(game.Maps("libcurl"));
  EXPECT_EQ(game.Quit(), 0);
  // This run has no -v, and even the default log must stay empty.
  EXPECT_EQ(game.Errors(), "");
}

TEST_F(DevEntryTest, TheSoundRowsSayWhenNoDeviceIsOpen) {
  // SDL's dummy driver opens without any sound hardware, while the unknown name makes opening the
  // device fail, so both outcomes can be tested on any machine.
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    const bool none = std::string(driver) != "dummy";
    Game game(dir_, {"--scene", "DevEntry"}, {{"SDL_AUDIODRIVER", driver}});
    const json start = game.Do("frames 3");
    const json sound = game.Do(TapOn(start, "Btn_Sound") + "\nframes 2");
    const std::string played = Find(sound["root"], "Status")->value("text", "");
    const json music = game.Do(TapOn(start, "Btn_Music") + "\nframes 2");
    const std::string playing = Find(music["root"], "Status")->value("text", "");
    EXPECT_EQ(played,
              none ? std::string("音效 dropgold: ") + DevEntry::kNoDevice : "音效 dropgold");
    EXPECT_EQ(playing, none ? std::string("背景音乐: ") + DevEntry::kNoDevice
                            : "背景音乐 播放中 Music playing");
    EXPECT_EQ(game.Quit(), 0);
  }
}

TEST_F(DevEntryTest, TypedNumbersInTheGMPanelChangeTheProfile) {
  Game game(dir_, {"--scene", "DevEntry", "--open", "GMPanel"});
  const json shown = game.Do("wait 0.4");
  const json* grid = Find(shown["root"], "Ts_GetGrid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ((*grid)["children"].size(), 2u);
  const json& scoreRow = (*grid)["children"][0];
  const json& levelRow = (*grid)["children"][1];
  const auto enter = [&](const json& row, const std::string& text) {
    // The tap gives the field the input, two Backspaces clear what was typed before (at most one
    // character in this test), and the row's button applies the number. The pause at the end saves
    // the profile, which StoredProfile reads from the data folder; without it the checks would see
    // old values.
    return game.Do(TapAt(*Find(row, "InputField")) + "\nframes 1\nkey Backspace\nkey Backspace\n" +
                   "frames 1\ntext " + text + "\nframes 1\nkey Enter\nframes 1\n" +
                   TapAt(*Find(row, "Button")) + "\nframes 1\npause\nresume");
  };
  const json typed = enter(scoreRow, "5");
  EXPECT_EQ(Find(typed["root"], "InputField")->value("input", ""), "5");
  const std::optional<PlayerInfo> afterScore = game.StoredProfile();
  ASSERT_TRUE(afterScore);
  EXPECT_EQ(afterScore->currScore, 5);
  enter(levelRow, "2");
  // The number is added to the level, not put in its place, hence the comparison with the level
  // read before.
  EXPECT_EQ(game.StoredProfile()->currLevel, afterScore->currLevel + 2);
  enter(scoreRow, "-3");
  const std::optional<PlayerInfo> lowered = game.StoredProfile();
  // The 5 entered earlier plus -3 gives 2.
  EXPECT_EQ(lowered->currScore, 2) << "a negative number lowers the value";
  enter(levelRow, "x");
  // The level is compared with the profile read just before this entry, which already includes the
  // 2 levels added above.
  EXPECT_EQ(game.StoredProfile()->currLevel, lowered->currLevel) << "refused, nothing changed";
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_NE(game.Errors().find("输入的值不正确！！！"), std::string::npos);
}

}  // namespace
