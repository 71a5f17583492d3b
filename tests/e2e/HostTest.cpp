// Runs the real executable the way outside automation does.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Child.h"
#include "RunQuorvix.h"
#include "engine/automation/ScriptLine.h"
#include "support/TempDir.h"

namespace {

using Result = test::RunResult;

// Each test starts the real quorvix executable as a separate process and judges it only by what it
// leaves behind: exit code, standard output, standard error and written files. This helper fixes
// the executable, takes the options as one string and the script as the whole standard input, and
// returns once there is an exit code to check. The fixture supplies a temporary folder and the
// options common to the runs. One test drives a child process directly instead, because it must
// keep standard input open while the game ends.
Result RunQuorvix(const std::string& args, const std::string& input,
                  const std::filesystem::path& errFile) {
  return test::RunQuorvix(QUORVIX_EXE, args, input, errFile);
}

class HostTest : public testing::Test {
 protected:
  test::TempDir dir_;
  // The game's data goes in a subfolder, so logs, screenshots and audio written straight into dir_
  // stay out of it. The fixed seed makes runs repeatable.
  std::string Args(const std::string& more) {
    return "--headless --seed 1 --data-dir " + (dir_ / "data").string() + " " + more;
  }
};

TEST_F(HostTest, ScriptOnStandardInputDumpsOneLineOfJsonEach) {
  const Result r =
      RunQuorvix(Args("--script -"), "frames 2\ndump -\nwait 1\ndump -\nquit\n", dir_ / "err.txt");
  ASSERT_EQ(r.code, 0) << test::ReadFile(dir_ / "err.txt");
  // The first newline parts the two dumps. The second parse takes all that remains, so anything
  // but white space after the second dump makes it throw.
  const size_t newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const auto first = nlohmann::json::parse(r.out.substr(0, newline));
  const auto second = nlohmann::json::parse(r.out.substr(newline + 1));
  // The scene's start-up frames come first, on no game time.
  EXPECT_GT(first["frame"], 2);
  // One second of waiting is 60 frames of 1/60 s.
  EXPECT_EQ(second["frame"].get<int>() - first["frame"].get<int>(), 60);
  // Two frames give about 0.0333 s. The tolerance of 0.001 s is far below one frame, so a start-up
  // frame counted as game time would show.
  EXPECT_NEAR(first["time"].get<double>(), 2.0 / 60, 1e-3);
  EXPECT_EQ(second["root"]["name"], "World");
  EXPECT_TRUE(second["root"]["children"].is_array());
}

TEST_F(HostTest, MalformedScriptLineExitsTwoNamingTheLine) {
  const Result r = RunQuorvix(Args("--script -"), "frames 1\nfly away\n", dir_ / "err.txt");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(test::ReadFile(dir_ / "err.txt").find("<stdin>:2: unknown command: \"fly"),
            std::string::npos);
  EXPECT_TRUE(r.out.empty());
}

TEST_F(HostTest, AnOverlongLineOnStandardInputIsRefusedBeforeItEnds) {
  const std::vector<std::string> args = {
      "--headless", "--seed", "1", "--data-dir", (dir_ / "data").string(), "--script", "-"};
  test::Child game(QUORVIX_EXE, args, {}, dir_ / "err.txt");
  // The line has no end yet and standard input stays open: the bound alone ends the run.
  std::string script = "frames 1\n#";
  // With the '#' before them, these bytes make the line one byte longer than kMaxLineBytes.
  script.append(engine::ScriptLine::kMaxLineBytes, 'x');
  game.Send(script);
  EXPECT_FALSE(game.ReadLine()) << "the game ends with its input still open";
  EXPECT_EQ(game.Wait(), 2);
  // rfind from position 0 is a starts-with test: the refusal must be the first thing on standard
  // error.
  EXPECT_EQ(test::ReadFile(dir_ / "err.txt").rfind("<stdin>:2: the line is longer than", 0), 0u)
      << test::ReadFile(dir_ / "err.txt").substr(0, 200);
}

TEST_F(HostTest, FramesAndScreenshotWithoutAScript) {
  const auto shot = dir_ / "shot.png";
  const Result r =
      RunQuorvix(Args("--frames 5 --screenshot " + shot.string()), "", dir_ / "err.txt");
  ASSERT_EQ(r.code, 0) << test::ReadFile(dir_ / "err.txt");
  // A PNG file starts with the byte 0x89, then these three letters.
  EXPECT_EQ(test::ReadFile(shot).substr(1, 3), "PNG");
}

TEST_F(HostTest, AudioOutWritesTheFramesGameTimeOrEndsWithOneWhenItCannot) {
  const auto wav = dir_ / "run.wav";
  ASSERT_EQ(RunQuorvix(Args("--frames 90 --audio-out " + wav.string()), "", dir_ / "err.txt").code,
            0)
      << test::ReadFile(dir_ / "err.txt");
  const std::string written = test::ReadFile(wav);
  // Stops here on a short file, since the unsigned subtraction below would wrap round to a huge
  // size.
  ASSERT_GT(written.size(), 58u);
  EXPECT_EQ(written.substr(0, 4), "RIFF");
  // 735 samples in 1/60 s is 44100 a second, so 90 frames take 529200 bytes after the first 58.
  EXPECT_EQ(written.size() - 58, 90u * 735 * 8) << "90 frames of 1/60 s, 8 bytes a frame";

  // One path cannot be opened because its folder is missing. The other opens, but Linux fails each
  // write to /dev/full as if the disk were full.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dir_ / "missing" / "run.wav").string(), "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(RunQuorvix(Args("--frames 90 --audio-out " + file), "", dir_ / "err.txt").code, 1);
    const std::string errors = test::ReadFile(dir_ / "err.txt");
    EXPECT_NE(errors.find("cannot write audio " + file + ": " + why), std::string::npos) << errors;
  }
}

// Headless, a window size gives the screenshot that window would show: its size, letterbox
// included.
TEST_F(HostTest, AScreenshotAtAWindowSizeIsThatSize) {
  for (const auto& [size, width, height] :
       {std::tuple{"546x972", 546, 972}, {"1000x700", 1000, 700}}) {
    SCOPED_TRACE(size);
    const auto shot = dir_ / "shot.png";
    const Result r = RunQuorvix(
        Args(std::string("--frames 5 --window-size ") + size + " --screenshot " + shot.string()),
        "", dir_ / "err.txt");
    ASSERT_EQ(r.code, 0) << test::ReadFile(dir_ / "err.txt");
    const std::string png = test::ReadFile(shot);
    // Width and height are the big-endian words at bytes 16 and 20 of a PNG, so 24 bytes must be
    // there before they are read.
    ASSERT_GE(png.size(), 24u);
    // Each byte becomes unsigned before it is shifted; where char is signed, 0xE8 would otherwise
    // turn negative and spoil the sum. For 1000 the bytes are 0, 0, 3 and 0xE8: 3 * 256 + 232.
    const auto word = [&](size_t at) {
      return static_cast<int>(
          static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
          static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
    };
    EXPECT_EQ(word(16), width);
    EXPECT_EQ(word(20), height);
  }
}

TEST_F(HostTest, BadOptionsAndAMissingSceneAreReported) {
  EXPECT_EQ(RunQuorvix(Args("--frames -3"), "", dir_ / "err.txt").code, 2);
  EXPECT_NE(test::ReadFile(dir_ / "err.txt").find("--frames expects"), std::string::npos);
  EXPECT_EQ(RunQuorvix(Args("--frames 1 --scene NoSuchScene"), "", dir_ / "err.txt").code, 2);
  // The match stops before the list itself, so adding a scene does not break it.
  EXPECT_NE(test::ReadFile(dir_ / "err.txt").find("no scene \"NoSuchScene\"; the scenes are: "),
            std::string::npos);
  EXPECT_EQ(RunQuorvix(Args("extra"), "", dir_ / "err.txt").code, 2);
  EXPECT_NE(
      test::ReadFile(dir_ / "err.txt").find("unexpected \"extra\": quorvix takes options only"),
      std::string::npos);
}

TEST_F(HostTest, InformationLinesOnlyWhenVerbose) {
  ASSERT_EQ(RunQuorvix(Args("--frames 2"), "", dir_ / "quiet.txt").code, 0);
  EXPECT_EQ(test::ReadFile(dir_ / "quiet.txt").find("[info]"), std::string::npos)
      << test::ReadFile(dir_ / "quiet.txt");
  for (const char* flag : {"-v", "--verbose"}) {
    ASSERT_EQ(RunQuorvix(Args(std::string(flag) + " --frames 2"), "", dir_ / "loud.txt").code, 0);
    EXPECT_NE(test::ReadFile(dir_ / "loud.txt").find("[info] analytics: attribution started"),
              std::string::npos)
        << flag;
  }
}

TEST_F(HostTest, HelpKeepsDevelopersApartAndTestWindowsOut) {
  const Result r = RunQuorvix("--help", "", dir_ / "err.txt");
  ASSERT_EQ(r.code, 0);
  const size_t developers = r.out.find("\nfor developers:\n");
  ASSERT_NE(developers, std::string::npos) << r.out;
  // A text that is absent gives npos, larger than any position, so it fails this check too.
  for (const char* player : {"--data-dir DIR", "--verbose", "data folder: ", "exit codes:"})
    EXPECT_LT(r.out.find(player), developers) << player;
  for (const char* developer : {"--headless", "--scene NAME", "scenes (--scene): ", "Widgets",
                                "window types (--open): ", "SlotsPanel"})
    EXPECT_GT(r.out.find(developer), developers) << developer;
  EXPECT_EQ(r.out.find("TestMutilOpenPanel"), std::string::npos);
}

}  // namespace
