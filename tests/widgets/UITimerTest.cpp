/*
 * Checks the texts UITimer writes to its label for each layout, and when it refreshes, ends and
 * calls its end action. Init shows the first text at once, and later changes come from stepping
 * the scene. The fixture pins the clock to a fixed moment, and one test moves it to let an hour
 * pass. The end action stays set across Init calls, so the counters in the tests add up over
 * several runs.
 */
#include "widgets/UITimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/app/AppFacts.h"
#include "engine/log/Log.h"
#include "widgets/WidgetScene.h"

namespace {

class UITimerTest : public ::testing::Test {
 protected:
  UITimerTest() {
    // A fixed moment keeps the results independent of the day and time of the run.
    engine::AppFacts::PinNow(engine::LocalClock::time_point(std::chrono::hours(480000)));
  }

  test::WidgetScene scene;
  engine::Node* node = scene.Rect("Timer", {400, 60});
  engine::Label* label = node->AddComponent<engine::Label>();
  UITimer* timer = node->AddComponent<UITimer>();
};

TEST_F(UITimerTest, EachLayoutShowsItsPartsAtOnce) {
  struct Case {
    TimerType type;
    const char* pattern;
    double seconds;
    const char* shown;
  };
  // The clock layouts drop units they have no place for: 3725 s is 62:05 and shows as 02:05, but
  // hours as the largest unit go on to 25. The DHMS layout leaves out leading units that are zero.
  // The main menu layout ignores its pattern and rounds up, so 200000 s, about 2.3 days, is 3天; at
  // exactly 3600 s it still shows minutes, 60:00.
  const Case cases[] = {
      {TimerType::Second, "{0}s", 125, "05s"},
      {TimerType::OnlySecond, "{0}s", 125, "5s"},
      {TimerType::MinuteSecond, "{0}:{1}", 3725, "02:05"},
      {TimerType::HourMinuteSecond, "{0}:{1}:{2}", 90061, "25:01:01"},
      {TimerType::DayHourMinuteSecond, "{0}d{1}:{2}:{3}", 90061, "01d01:01:01"},
      {TimerType::RemainTime_DHMS, "{0}", 9999, "2小时46分钟39秒"},
      {TimerType::RemainTime_DHMS, "剩{0}", 90061, "剩1天1小时1分钟1秒"},
      {TimerType::RemainTime_DHMS, "{0}", 61, "1分钟1秒"},
      {TimerType::RemainTime_DHMS, "{0}", 7, "7秒"},
      {TimerType::RemainTime_DHM, "{0}", 90061, "1天1小时1分钟"},
      {TimerType::RemainTime_DHM, "{0}", 59, "0分钟"},
      {TimerType::MainMenuTimeModel, "ignored", 200000, "3天"},
      {TimerType::MainMenuTimeModel, "", 7201, "3小时"},
      {TimerType::MainMenuTimeModel, "", 3600, "60:00"},
      {TimerType::MainMenuTimeModel, "", 59, "00:59"},
      // A pattern without a placeholder is plain text.
      {TimerType::MinuteSecond, "剩余", 125, "剩余"},
      {TimerType::Second, "{{0}}", 125, "{0}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    engine::LogCapture log;
    timer->Init(c.pattern, c.seconds, c.type, false);
    EXPECT_EQ(label->Text(), c.shown);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
}

TEST_F(UITimerTest, ACountdownRefreshesTwiceASecondAndRunsItsEndActionOnce) {
  int ended = 0;
  timer->SetEndFunction([&] { ++ended; });
  timer->Init("{0}", 9999, TimerType::RemainTime_DHMS, false);
  // Forty frames are enough for a refresh, which takes the shown seconds from 39 to 38.
  scene.Step(40);
  EXPECT_EQ(label->Text(), "2小时46分钟38秒");

  EXPECT_GT(scene.app.IdleWait(), 0.0) << "an idle window wakes for the next refresh";
  EXPECT_LE(scene.app.IdleWait(), 0.5);

  // This replaces the running countdown without calling its end action; the count of 1 below
  // belongs to the new one.
  timer->Init("", 2, TimerType::MainMenuTimeModel, false);
  EXPECT_EQ(label->Text(), "00:02");
  scene.Step(60 * 3);
  EXPECT_EQ(label->Text(), "可领取");
  EXPECT_FALSE(timer->IsRunning());
  // Further frames after the end must not call the action again.
  scene.Step(60);
  EXPECT_EQ(ended, 1);

  timer->Init("", 0, TimerType::MainMenuTimeModel, false);
  EXPECT_EQ(label->Text(), "可领取") << "zero shows the claim text and stops at once";
  // The action already ran inside Init, with no step in between.
  EXPECT_EQ(ended, 2);

  timer->Init("{0}", 50, TimerType::OnlySecond, false);
  timer->Stop();
  EXPECT_EQ(ended, 2) << "Stop runs no end action";
  timer->Init("{0}", 50, TimerType::OnlySecond, false);
  timer->StopAndCallEndFunc();
  EXPECT_EQ(ended, 3);
}

TEST_F(UITimerTest, ACountUpStartsAtItsTimeAndKeepsGrowing) {
  timer->Init("{0}:{1}", 30, TimerType::MinuteSecond, true);
  EXPECT_EQ(label->Text(), "00:30");
  // Moving the clock by an hour brings the time to 3630 s, which is 60:30 and therefore shows as
  // 00:30 again.
  engine::AppFacts::PinNow(engine::LocalClock::time_point(std::chrono::hours(480000)) +
                           std::chrono::seconds(3600));
  scene.Step(40);
  EXPECT_EQ(label->Text(), "00:30") << "minutes of the hour, past any limit";
  EXPECT_NEAR(timer->GetTime(), 3630, 1);
  EXPECT_TRUE(timer->IsRunning());
}

TEST_F(UITimerTest, BadDurationsAndPatternsShowAFallbackTextAndAreLogged) {
  struct Case {
    const char* pattern;
    double seconds;
    TimerType type;
    const char* shown;
    const char* logged;
  };
  // A negative duration is logged and treated as zero in the given pattern. A pattern with too
  // many placeholders, an unclosed brace or an unknown format is dropped, and the bare "05" is
  // shown.
  const Case cases[] = {
      {"{0}:{1}:{2}", -5, TimerType::HourMinuteSecond, "00:00:00", "not a number of seconds"},
      {"{0}:{1}", 125, TimerType::Second, "05", "UITimer异常 text={0}:{1}"},
      {"{0", 125, TimerType::Second, "05", "UITimer异常 text={0"},
      {"{0:X9}", 125, TimerType::Second, "05", "UITimer异常"},
  };
  int ended = 0;
  timer->SetEndFunction([&] { ++ended; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    engine::LogCapture log;
    timer->Init(c.pattern, c.seconds, c.type, false);
    EXPECT_EQ(label->Text(), c.shown);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
  }
  // The other three rows are replaced or left while still counting down from 125, so they add
  // nothing.
  EXPECT_EQ(ended, 1) << "the negative countdown is over at once";
}

}  // namespace
