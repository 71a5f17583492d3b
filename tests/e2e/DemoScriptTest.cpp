// Runs the real executable on the demo scene under automation, as a user's script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Each Run is a new process with the same seed and data folder, so positions read from one run's
// dump can be tapped in the next. Scripts, dumps and error output lie together in `dir`.
class DemoScriptTest : public ::testing::Test {
 protected:
  // Runs quorvix headless on the demo with the script; its exit code.
  int Run(const std::string& script) {
    const auto file = dir / "script.txt";
    test::WriteFile(file, script);
    const std::string command = std::string("'") + QUORVIX_EXECUTABLE +
                                "' --headless --seed 1 --scene Demo --data-dir '" +
                                (dir / "data").string() + "' --script '" + file.string() +
                                "' 2> '" + (dir / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    // -1 cannot be mistaken for an exit code, as those lie between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  json Dump(const std::string& name) {
    // With exceptions off, text that is not JSON gives a discarded value instead of a throw from
    // parse.
    return json::parse(test::ReadFile(dir / name), nullptr, false);
  }

  // The pointer leads into `node`, so the dump it came from must still be alive when it is used.
  static const json* FindNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name)
      return &node;
    for (const json& child : node["children"]) {
      if (const json* found = FindNode(child, name))
        return found;
    }
    return nullptr;
  }

  test::TempDir dir;
};

TEST_F(DemoScriptTest, TappingTheButtonChangesTheLabel) {
  ASSERT_EQ(Run("frames 2\ndump " + (dir / "before.json").string() + "\n"), 0);
  const json before = Dump("before.json");
  const json* button = FindNode(before["root"], "Button");
  const json* message = FindNode(before["root"], "Message");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ((*message)["text"], "<color=#FFD54A>你好，世界！</color> Hello, world!");
  EXPECT_EQ((*button)["interactable"], true);
  EXPECT_EQ((*FindNode(before["root"], "Slider"))["fill"], 0.6);

  const json& rect = (*button)["rect"];
  // The middle of the button: a rect of [260, 900, 200, 80] gives a tap at 360, 940.
  const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
  const double y = rect[1].get<double>() + rect[3].get<double>() / 2;
  const std::string tap = "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
  // Both taps belong to one process, because the second label depends on the first tap having been
  // counted.
  ASSERT_EQ(Run("frames 2\n" + tap + "frames 1\ndump " + (dir / "after.json").string() + "\n" +
                tap + "frames 1\ndump " + (dir / "again.json").string() + "\nscreenshot " +
                (dir / "shot.png").string() + "\n"),
            0);
  // The temporary dump lives until the whole comparison is done, so the pointer into it stays
  // valid.
  EXPECT_EQ((*FindNode(Dump("after.json")["root"], "Message"))["text"],
            "按钮被点击了！ Button tapped!");
  EXPECT_EQ((*FindNode(Dump("again.json")["root"], "Message"))["text"], "再点一次 Tap again");
  const std::string png = test::ReadFile(dir / "shot.png");
  ASSERT_GT(png.size(), 1000u);
  // A PNG file opens with one non-text byte, followed by these three letters.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(DemoScriptTest, AMalformedLineStopsTheRunWithCodeTwo) {
  EXPECT_EQ(Run("frames 1\ntap here\n"), 2);
  // The bad command is the script's second line, and the message has to carry that number.
  EXPECT_NE(test::ReadFile(dir / "stderr.txt").find(":2:"), std::string::npos);
}

}  // namespace
