// Drives the widgets page through standard input as outside automation does, on a clock of
// 1/32 s frames (exact in binary, so the expected values below are exact too).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunQuorvix.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Has to equal the --dt that Run passes, since the tweener formulas below turn frames into seconds
// with it.
constexpr double kDt = 1.0 / 32;

// Goes down one level of children for each name between slashes and gives nullptr as soon as a
// name has no match. The given node itself is not matched, so the first name is that of one of its
// children. Among siblings of one name the last wins. The result points into the given tree and
// lives no longer than it.
const json* FindPath(const json& node, const std::string& path) {
  const json* at = &node;
  std::stringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    const json* next = nullptr;
    for (const json& child : (*at)["children"]) {
      if (child["name"] == name)
        next = &child;
    }
    if (next == nullptr)
      return nullptr;
    at = next;
  }
  return at;
}

class WidgetsScriptTest : public ::testing::Test {
 protected:
  // One dump per "dump -" line of the script.
  std::vector<json> Run(const std::string& script) {
    // Standard error goes to a file of its own, so standard output holds one JSON document per
    // line; parse throws on anything else.
    const test::RunResult r =
        test::RunQuorvix(QUORVIX_EXE,
                         "--headless --seed 1 --dt 0.03125 --scene Widgets --data-dir " +
                             (dir / "data").string() + " --script -",
                         script, dir / "err.txt");
    EXPECT_EQ(r.code, 0) << test::ReadFile(dir / "err.txt");
    std::vector<json> dumps;
    std::stringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      dumps.push_back(json::parse(line));
    return dumps;
  }

  // The reference points into the dump, so the dump has to outlive it.
  static const json& Node(const json& dump, const std::string& path) {
    static const json none = json::object();
    const json* found = FindPath(dump["root"], "Widgets/" + path);
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr ? *found : none;
  }

  static double CentreY(const json& node) {
    return node["rect"][1].get<double>() + node["rect"][3].get<double>() / 2;
  }

  test::TempDir dir;
};

TEST_F(WidgetsScriptTest, ThePageShowsTheValuesItsWidgetsReachAfterKnownWaits) {
  const std::vector<json> dumps = Run("wait 1\ndump -\nwait 1.5\ndump -\nquit\n");
  ASSERT_EQ(dumps.size(), 2u);
  const json& one = dumps[0];
  const json& later = dumps[1];
  ASSERT_NEAR(one["time"].get<double>(), 32 * kDt, 1e-9);

  // Rolls of two seconds, started on the first frame: halfway after one second.
  EXPECT_EQ(Node(one, "Values/Score/Value")["text"], "6400");
  EXPECT_EQ(Node(one, "Values/Gold/Value")["text"], "+125");
  EXPECT_EQ(Node(one, "Values/Fill/Bar")["fill"], 0.5);
  EXPECT_EQ(Node(one, "Values/Rich/Value")["text"],
            "完成 <color=#FFD54A>62.5%</color>  奖励 <color=#7CE0A0>240</color>");
  EXPECT_EQ(Node(one, "Values/Level/Caption")["text"], "20/50") << "a captioned roll takes 1 s";
  EXPECT_EQ(Node(later, "Values/Score/Value")["text"], "12800");
  EXPECT_EQ(Node(later, "Values/Rich/Value")["text"],
            "完成 <color=#FFD54A>75%</color>  奖励 <color=#7CE0A0>360</color>");

  // Countdowns refresh every half second from their start, in the scene's start-up (time 0).
  EXPECT_EQ(Node(one, "Timers/HourMinuteSecond/Value")["text"], "02:46:38");
  EXPECT_EQ(Node(one, "Timers/RemainTime_DHMS/Value")["text"], "剩余2小时46分钟38秒");
  EXPECT_EQ(Node(one, "Timers/MainMenuTimeModel/Value")["text"], "00:04");
  EXPECT_EQ(Node(one, "Timers/Second/Value")["text"], "04秒");
  EXPECT_EQ(Node(later, "Timers/HourMinuteSecond/Value")["text"], "02:46:36");
  EXPECT_EQ(Node(later, "Timers/RemainTime_DHM/Value")["text"], "剩余1天1小时0分钟");

  // Tweeners take their first step on their start, in the scene's start-up (no time), then step
  // once a frame.
  for (const json* dump : {&one, &later}) {
    const double steps = std::round((*dump)["time"].get<double>() / kDt);
    SCOPED_TRACE(steps);
    // Position: -14 to 14 on y over 1 s, back and forth.
    double f = std::fmod(steps * kDt, 2.0);
    f = f > 1 ? 2 - f : f;
    const double y = -14 + 28 * f;
    EXPECT_NEAR(CentreY(Node(*dump, "Tweeners/Position/Tile")),
                CentreY(Node(*dump, "Tweeners/Position")) - y, 0.01);
    // Alpha: 1 to 0.15 over 1.2 s, sine in-out.
    double a = std::fmod(steps * kDt / 1.2, 2.0);
    a = a > 1 ? 2 - a : a;
    const double eased = a < 0.5 ? 0.5 * std::sin(std::numbers::pi * a)
                                 : 1 - 0.5 * std::cos(std::numbers::pi * (2 * a - 1) / 2);
    EXPECT_NEAR(Node(*dump, "Tweeners/Alpha/Tile")["alpha"].get<double>(), 1 - 0.85 * eased, 0.006);
  }
}

TEST_F(WidgetsScriptTest, ACountdownReachesItsClaimTextAndStaysThere) {
  // The countdown shows 00:04 after one second, so six seconds are past its end. There is no quit
  // line: the end of the input has to end the program with code 0 as well.
  const std::vector<json> dumps = Run("wait 6\ndump -\nwait 2\ndump -\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(Node(dumps[0], "Timers/MainMenuTimeModel/Value")["text"], "可领取");
  EXPECT_EQ(Node(dumps[1], "Timers/MainMenuTimeModel/Value")["text"], "可领取");
}

// A row that reaches its section's edge is cut by the section's rounded frame.
TEST_F(WidgetsScriptTest, EveryRowLiesInsideItsSectionClearOfTheFrame) {
  constexpr double kFrame = 6;
  const json dump = Run("frames 1\ndump -\nquit\n").at(0);
  for (const char* section : {"Values", "Timers", "Text", "Images", "Tweeners"}) {
    const json& box = Node(dump, section)["rect"];
    // Only the section's direct children are measured, not what lies inside a row.
    for (const json& row : Node(dump, section)["children"]) {
      SCOPED_TRACE(std::string(section) + "/" + row["name"].get<std::string>());
      const json& r = row["rect"];
      EXPECT_GE(r[0].get<double>(), box[0].get<double>() + kFrame);
      EXPECT_GE(r[1].get<double>(), box[1].get<double>() + kFrame);
      EXPECT_LE(r[0].get<double>() + r[2].get<double>(),
                box[0].get<double>() + box[2].get<double>() - kFrame);
      EXPECT_LE(r[1].get<double>() + r[3].get<double>(),
                box[1].get<double>() + box[3].get<double>() - kFrame);
    }
  }
}

TEST_F(WidgetsScriptTest, TheBackButtonOrEscapeLeadsFromEachDemoSceneToTheDeveloperEntry) {
  for (const char* scene : {"Widgets", "Demo"}) {
    // The back button's centre: 164 x 64 at (16, 18) from the top-left.
    for (const char* back : {"tap 98 50", "key Escape"}) {
      SCOPED_TRACE(std::string(scene) + ": " + back);
      const test::RunResult r = test::RunQuorvix(
          QUORVIX_EXE,
          std::string("--headless --scene ") + scene + " --data-dir " + (dir / "data").string() +
              " --script -",
          std::string("frames 2\n") + back + "\nwait 1.5\ndump -\nquit\n", dir / "err.txt");
      ASSERT_EQ(r.code, 0) << test::ReadFile(dir / "err.txt");
      const json dump = json::parse(r.out);
      EXPECT_EQ(FindPath(dump["root"], scene), nullptr);
      // Searched in the raw text, so the node may sit at any depth; the pattern relies on JSON
      // written without spaces.
      EXPECT_NE(r.out.find("\"name\":\"DevEntry\""), std::string::npos);
    }
  }
}

}  // namespace
