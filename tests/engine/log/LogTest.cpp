/*
 * Writes log lines and checks where they end up: in the innermost living LogCapture, on stderr, or
 * in both. The console level filters what is printed but not what is captured, and a quiet capture
 * keeps its lines off the console.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// The console level of the test main, set back after each test.
class LogTest : public testing::Test {
 protected:
  ~LogTest() override { Log::SetConsoleLevel(LogLevel::Error); }
};

TEST_F(LogTest, TheInnermostCaptureRecordsAndTheOuterOneGoesOnWhenItEnds) {
  LogCapture outer;
  Log::Info("before");
  {
    // Takes over from the outer capture until this block ends, so neither line written here
    // reaches outer.
    LogCapture inner;
    Log::Warning("inside");
    Log::Error("inside too");
    EXPECT_EQ(inner.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(inner.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "too"));
    EXPECT_FALSE(inner.Contains(LogLevel::Warning, "too")) << "a fragment counts at its own level";
  }
  Log::Write(LogLevel::Error, "after");
  // "before" and "after" only; the two lines from the block stayed with inner.
  ASSERT_EQ(outer.Lines().size(), 2u);
  EXPECT_EQ(outer.Lines()[0].text, "before");
  EXPECT_EQ(outer.Lines()[1].text, "after");
  outer.Clear();
  EXPECT_TRUE(outer.Lines().empty());
}

TEST_F(LogTest, TheConsoleGetsTaggedLinesFromItsLevelUpUnlessAQuietCaptureTakesThem) {
  struct Case {
    const char* name;
    LogLevel console;
    bool capture;
    bool quiet;
    std::string printed;
  };
  const Case cases[] = {
      {"every level", LogLevel::Info, false, false, "[info] i\n[warning] w\n[error] e\n"},
      {"from warnings up", LogLevel::Warning, false, false, "[warning] w\n[error] e\n"},
      {"a capture that prints", LogLevel::Error, true, false, "[error] e\n"},
      {"a quiet capture", LogLevel::Info, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::SetConsoleLevel(c.console);
    // Optional, so that a case can run without a capture; it ends with its round, before the next
    // case starts.
    std::optional<LogCapture> capture;
    if (c.capture)
      capture.emplace(c.quiet);
    // Started after the level and the capture are set, so it holds just the three lines below.
    testing::internal::CaptureStderr();
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    if (capture) {
      EXPECT_EQ(capture->Lines().size(), 3u) << "captured whatever the console shows";
    }
  }
}

}  // namespace
