/*
 * Turns a start time or a remaining duration into label text. Init stores the pattern and layout
 * and calls UpdateTime at once; Update calls it again while the timer runs. UpdateTime derives
 * whole seconds, Compose splits them into units, and FillPattern places those in the pattern for
 * most layouts. m_Time is a start timestamp when counting up and the seconds left when counting
 * down, so it must be read together with m_IsIncrease.
 */
#include "widgets/UITimer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "util/device/TimeUtils.h"
#include "util/text/CompositeFormat.h"
#include "widgets/FrameRequest.h"

namespace {

// Pads to at least two digits: 5 gives 05, while 125 stays 125.
std::string D2(int value) {
  return *CompositeFormat::Format("{0:D2}", {int64_t{value}});
}

std::string Plain(int value) {
  return std::to_string(value);
}

}  // namespace

double UITimer::Now() {
  return static_cast<double>(TimeUtils::GetTimeStamp());
}

engine::Label* UITimer::Text() {
  // Looked up again while the handle is empty, so a label added later is still found.
  if (!m_Text)
    m_Text = GetNode().GetComponent<engine::Label>();
  return m_Text.Get();
}

void UITimer::Init(const std::string& str, double time, TimerType type, bool increase) {
  // NaN compares false with 0, so it needs the finiteness test.
  if (time < 0 || !std::isfinite(time)) {
    engine::Log::Error("UITimer on " + GetNode().Name() + ": duration " + std::to_string(time) +
                       " is not a number of seconds; counting from 0");
    time = 0;
  }
  m_PatternStr = str;
  m_Time = increase ? Now() - time : time;
  m_CurType = type;
  m_IsIncrease = increase;
  m_IsInit = true;
  // With no interval left, UpdateTime writes the label during this call. A countdown below one
  // second also runs the end action here, so that must be set beforehand.
  m_intervalTime = 0;
  UpdateTime(0);
}

void UITimer::Stop() {
  m_IsInit = false;
  m_Time = 0;
}

void UITimer::StopAndCallEndFunc() {
  // Stopping first lets the end action start the timer again without being undone.
  Stop();
  if (m_endFunc)
    m_endFunc();
}

double UITimer::GetTime() const {
  return m_IsIncrease ? Now() - m_Time : m_Time;
}

void UITimer::Update() {
  if (m_IsInit && Text() != nullptr)
    UpdateTime(engine::Time::DeltaTime());
}

void UITimer::UpdateTime(float dt) {
  double whole = 0;
  if (m_IsIncrease) {
    // Read from the clock rather than summed from dt, so a count-up does not drift when frames are
    // skipped.
    whole = std::floor(Now() - m_Time);
  } else {
    m_Time -= dt;
    whole = std::floor(m_Time);
  }
  // A clock set in the future counts as zero, like a countdown that has run out.
  const int t = whole < 0 ? 0 : static_cast<int>(std::min(whole, 2.0e9));
  m_IntTime = t;
  m_intervalTime -= dt;
  if (m_intervalTime > 0) {
    RequestFrameIn(m_intervalTime);
    return;
  }
  if (engine::Label* label = Text()) {
    std::string text = Compose(t);
    // An empty text leaves the previous one on the label.
    if (!text.empty())
      label->SetText(std::move(text));
  }
  if (t < 1) {
    // Cleared before the end action, which may call Init; clearing afterwards would stop the new
    // run.
    m_IsInit = false;
    m_Time = 0;
    if (m_endFunc)
      m_endFunc();
  } else {
    m_intervalTime = 0.5f;
    RequestFrameIn(m_intervalTime);
  }
}

std::string UITimer::FillPattern(const std::vector<std::string>& parts) {
  std::vector<CompositeFormat::Arg> args(parts.begin(), parts.end());
  std::string error;
  // A pattern without a placeholder is shown as it is: the parts are extra arguments.
  const std::optional<std::string> text = CompositeFormat::Format(m_PatternStr, args, &error);
  if (text)
    return *text;
  engine::Log::Error("UITimer异常 text=" + m_PatternStr + " " + error);
  std::string fallback;
  for (const std::string& part : parts)
    fallback += (fallback.empty() ? "" : ":") + part;
  return fallback;
}

std::string UITimer::Compose(int t) {
  // For example, 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
  const int days = t / 86400;
  const int s = t % 86400;
  const int hours = s / 3600;
  const int s2 = s % 3600;
  const int minutes = s2 / 60;
  const int seconds = s2 % 60;
  m_intTimeStr = seconds;
  m_CacheMinute = minutes;
  m_CacheHour = hours;
  m_CacheDay = days;
  switch (m_CurType) {
    case TimerType::Second:
      return FillPattern({D2(t % 60)});
    case TimerType::MinuteSecond:
      // Whole hours are dropped: 3725 gives 62 - 60 = 2 minutes and 5 seconds.
      return FillPattern({D2(t / 60 - (t / 3600) * 60), D2(t % 60)});
    case TimerType::HourMinuteSecond:
      // Hours do not wrap at a day: 90000 gives 25, 00 and 00.
      return FillPattern({D2(t / 3600), D2((t % 3600) / 60), D2(t % 60)});
    case TimerType::DayHourMinuteSecond:
      return FillPattern({D2(days), D2(hours), D2(minutes), D2(seconds)});
    case TimerType::MainMenuTimeModel: {
      // Rounded up, and shown without the pattern: 172801 seconds give 3 days, but 172800 give 2
      // and go on to show 48 hours. Likewise 3600 give 1 hour and show as 60:00.
      const auto dayCount = static_cast<int>(std::ceil(static_cast<float>(t) / 86400.0f));
      if (dayCount >= 3)
        return Plain(dayCount) + "天";
      const auto hourCount = static_cast<int>(std::ceil(static_cast<float>(t) / 3600.0f));
      if (hourCount >= 2)
        return Plain(hourCount) + "小时";
      if (t % 60 > 0 || t >= 60)
        return D2(t / 60) + ":" + D2(t % 60);
      return "可领取";
    }
    case TimerType::OnlySecond:
      return FillPattern({Plain(t % 60)});
    case TimerType::RemainTime_DHMS: {
      std::string text;
      // Leading zero units are left out but inner ones stay: 3605 shows 1 hour, 0 minutes, 5
      // seconds.
      if (t >= 86400)
        text = Plain(days) + "天" + Plain(hours) + "小时" + Plain(minutes) + "分钟" +
               Plain(seconds) + "秒";
      else if (s >= 3600)
        text = Plain(hours) + "小时" + Plain(minutes) + "分钟" + Plain(seconds) + "秒";
      else if (s2 >= 60)
        text = Plain(minutes) + "分钟" + Plain(seconds) + "秒";
      else
        text = Plain(seconds) + "秒";
      return FillPattern({text});
    }
    case TimerType::RemainTime_DHM: {
      std::string text;
      if (t >= 86400)
        text = Plain(days) + "天" + Plain(hours) + "小时" + Plain(minutes) + "分钟";
      else if (s >= 3600)
        text = Plain(hours) + "小时" + Plain(minutes) + "分钟";
      else
        text = Plain(minutes) + "分钟";
      return FillPattern({text});
    }
  }
  return {};
}
