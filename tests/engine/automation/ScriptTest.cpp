/*
 * Runs scripts of one command per line against a real App and checks what they did to it.
 * Script::Run reads from a stream and reaches the outside only through its Host: a function that
 * steps the app, one that saves a screenshot, the length of a step and a stream for dumps. It
 * returns 0 for a finished run, 2 for a line it cannot accept and 1 for a command that failed
 * while running. Frame counts show how far a script got, and captured error output shows the line
 * number reported.
 */
#include "engine/automation/Script.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/Recorder.h"
#include "engine/automation/ScriptLine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "support/TempDir.h"

namespace {

class ScriptTest : public testing::Test {
 protected:
  int Run(const std::string& script) {
    std::istringstream in(script);
    engine::Script::Host host{
        app_, [this](double dt) { app_.Step(dt); },
        [this](const std::filesystem::path& file) { return backend_->SaveScreenshot(file); }, 0.1,
        out_};
    return engine::Script::Run(in, "s.txt", host);
  }

  std::vector<std::string> log_;  // outlives the app, whose teardown still logs
  engine::App app_;
  std::string error_;
  // Has to stay below error_, which Open receives while the members are being initialised in
  // order.
  std::unique_ptr<engine::HeadlessBackend> backend_ = engine::HeadlessBackend::Open(error_);
  std::ostringstream out_;
};

TEST_F(ScriptTest, CommandsDriveTheApp) {
  app_.GetWorld().CreateRoot("Probe")->AddComponent<test::Recorder>(&log_, "p");
  test::TempDir dir;
  const std::string shot = (dir / "shot.png").string();
  ASSERT_EQ(Run("# a comment\n"
                "frames 2\n"
                "wait 0.5   # trailing comment\n"
                "dump -\n"
                "tap 10 20\n"
                "wheel 30 40 -2.5\n"
                "pause\n"
                "resume\n"
                "screenshot " +
                shot +
                "\n"
                "quit\n"
                "frames 5\n"),
            0);
  // Two frames plus 0.5 s at 0.1 s a step make seven. The other commands step nothing, and the
  // five frames after quit never run.
  EXPECT_EQ(engine::Time::FrameCount(), 7);
  const nlohmann::json dump = nlohmann::json::parse(out_.str());
  EXPECT_EQ(dump["frame"], 7);
  EXPECT_NEAR(dump["time"].get<double>(), 0.7, 1e-9);
  EXPECT_EQ(dump["root"]["children"][0]["name"], "Probe");
  EXPECT_EQ(dump["root"]["children"][0]["components"], nlohmann::json::array({"Recorder"}));
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);

  // No frame ran after these commands, so their events are still queued: a tap is a Down and an
  // Up, a wheel a single Scroll.
  const std::vector<engine::PointerEvent> taps = engine::Input::TakeQueued();
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_EQ(taps[0].type, engine::PointerEvent::Type::Down);
  EXPECT_EQ(taps[1].type, engine::PointerEvent::Type::Up);
  EXPECT_EQ(taps[1].position, glm::vec2(10, 20));
  EXPECT_EQ(taps[2].type, engine::PointerEvent::Type::Scroll);
  EXPECT_EQ(taps[2].position, glm::vec2(30, 40));
  EXPECT_EQ(taps[2].scroll, glm::vec2(0, -2.5f));
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "p:pause"), 1);
  // The explicit quit and the end of the script together run the quit hook once.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "p:quit"), 1);
}

TEST_F(ScriptTest, KeysAndTextArriveLikeTaps) {
  ASSERT_EQ(Run("key Tab\nkey Enter\nkey Escape\nkey Left\nkey a\nkey 7\n"
                "text 42 apples # and a hash\n"),
            0);
  EXPECT_EQ(engine::Input::TakeQueuedKeys(),
            (std::vector<engine::Key>{engine::Key::Tab, engine::Key::Enter, engine::Key::Escape,
                                      engine::Key::Left}));
  EXPECT_EQ(engine::Input::TakeQueuedText(),
            (std::vector<std::string>{"a", "7", "42 apples # and a hash"}))
      << "letters and digits are typed; text takes the rest of its line as written";
}

TEST_F(ScriptTest, EndingWithoutQuitQuits) {
  EXPECT_EQ(Run("frames 1\n"), 0);
  // Nobody asked for it: running out of lines requests the quit.
  EXPECT_TRUE(app_.QuitRequested());
}

TEST_F(ScriptTest, MalformedLinesStopWithCodeTwo) {
  // Each script has one bad line. Several values sit just past a limit, such as 3601 where wait
  // takes at most 3600, and nan is refused although it parses as a number in many readers.
  const std::vector<const char*> cases = {
      "frames 1\nwiat 2\n",
      "wait\n",
      "wait -1\n",
      "wait abc\n",
      "frames 1.5\n",
      "tap 1\n",
      "tap 1 2 3\n",
      "dump\n",
      "quit now\n",
      "wait nan\n",
      "key\n",
      "key F13\n",
      "key ab\n",
      "text\n",
      // Numbers beyond a sane range would run for days or tap nowhere.
      "wait 1e300\n",
      "wait 3601\n",
      "frames 99999999999\n",
      "frames 1000001\n",
      "tap 1e300 -1e300\n",
      "tap 0 100001\n",
      "wheel 1 2\n",
      "wheel 1 2 up\n",
      "wheel 1 2 1001\n",
  };
  for (const char* script : cases) {
    SCOPED_TRACE(script);
    engine::App app;
    std::istringstream in(script);
    // No function for screenshots is needed, as none of these scripts asks for one.
    engine::Script::Host host{app, [&app](double dt) { app.Step(dt); }, nullptr, 0.1, out_};
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::Script::Run(in, "s.txt", host), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the start, so the message must begin with the script's
    // name.
    EXPECT_EQ(err.rfind("s.txt:", 0), 0u) << err;
    // Unlike a command that fails, a malformed line leaves the app without a quit request.
    EXPECT_FALSE(app.QuitRequested());
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("frames 1\n\nbogus\n"), 2);
  // The empty second line is counted, so the number matches what an editor shows.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "s.txt:3: unknown command: \"bogus\"\n");
}

TEST_F(ScriptTest, ALineLongerThanTheBoundIsRefusedAsSoonAsThatMuchIsRead) {
  constexpr size_t kMax = engine::ScriptLine::kMaxLineBytes;
  // Exactly at the bound, as the newline is not counted. The leading '#' turns it into a comment,
  // so only its length matters.
  std::string longest(kMax, 'x');
  longest[0] = '#';
  EXPECT_EQ(Run("frames 1\n" + longest + "\nframes 1\n"), 0) << "a line at the bound is read";
  EXPECT_EQ(engine::Time::FrameCount(), 2);

  // A comment, so only its length is wrong; far longer than the bound, with no end.
  const std::string first = "frames 1\n";
  std::string endless = first;
  endless.append("#").append(4 * kMax, 'x');
  std::istringstream in(endless);
  engine::App app;
  engine::Script::Host host{app, [&app](double dt) { app.Step(dt); }, nullptr, 0.1, out_};
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine::Script::Run(in, "s.txt", host), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("s.txt:2: the line is longer than 1048576 bytes: \"#xxx", 0), 0u) << err;
  // One byte past the bound has to be read to know that the line is too long: 9 bytes for the
  // first line, then 1048576 + 1.
  EXPECT_EQ(static_cast<size_t>(in.tellg()), first.size() + kMax + 1)
      << "nothing past the bound is read";
  // The line before the long one had already run; lines are carried out as they are read, not
  // checked in advance.
  EXPECT_EQ(engine::Time::FrameCount(), 1);
}

TEST_F(ScriptTest, AnErrorShowsTheBadLineOnceCutAndEscaped) {
  // Ten bytes up to the 'J', then 200 and the quote, make the 211 reported. The cut counts these
  // raw bytes, not the longer escaped form, hence kShownBytes - 10 below.
  const std::string line = "wait \x01\x1b[2J" + std::string(200, 'x') + "\"";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(line + "\n"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "s.txt:1: wait expects seconds from 0 to 3600: \"wait \\x01\\x1B[2J" +
                std::string(engine::ScriptLine::kShownBytes - 10, 'x') + "\" (211 bytes, cut)\n");
  // A cut never splits a character.
  const std::string chinese = "bogus " + std::string(73, 'x') + "金币";
  // 6 + 73 = 79 bytes come before the first Chinese character. Each of the two takes three bytes
  // in UTF-8, giving 85 in all, and the cut falls before the first instead of inside it.
  EXPECT_EQ(engine::ScriptLine::Shown(chinese),
            "\"bogus " + std::string(73, 'x') + "\" (85 bytes, cut)");
}

TEST_F(ScriptTest, ACommandThatFailsEndsTheRunWithCodeOne) {
  test::TempDir dir;
  test::WriteFile(dir / "file", "not a folder");
  // "file" is a regular file, so nothing can be created beneath it and both commands fail when
  // they run, though their lines are well formed.
  const std::string cases[] = {
      "dump " + (dir / "file" / "dump.json").string(),
      "screenshot " + (dir / "file" / "shot.png").string(),
  };
  for (const std::string& command : cases) {
    SCOPED_TRACE(command);
    engine::App app;
    std::istringstream in("frames 1\n" + command + "\nframes 5\n");
    engine::Script::Host host{
        app, [&app](double dt) { app.Step(dt); },
        [this](const std::filesystem::path& file) { return backend_->SaveScreenshot(file); }, 0.1,
        out_};
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::Script::Run(in, "s.txt", host), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("s.txt:2: the command failed"),
              std::string::npos);
    EXPECT_TRUE(app.QuitRequested()) << "the quit callbacks save";
    EXPECT_EQ(engine::Time::FrameCount(), 1) << "nothing after the failed command runs";
  }
}

}  // namespace
