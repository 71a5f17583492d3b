#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Label.h"

enum class TimerType {
  Second = 0,
  MinuteSecond = 1,
  HourMinuteSecond = 2,
  DayHourMinuteSecond = 3,
  MainMenuTimeModel = 4,
  OnlySecond = 5,
  RemainTime_DHMS = 6,
  RemainTime_DHM = 7,
};

// A countdown or clock text on the label of its node: started with a duration in whole seconds
// and a layout, it refreshes the label twice a second; a countdown that reaches zero stops and
// runs its end action. The layouts fill the caller's composite-format pattern with their parts (a
// pattern without a placeholder is plain text); a pattern that does not fit its layout (a
// placeholder it has no part for, a malformed one) is logged and the parts are shown without it.
class UITimer : public engine::Component {
 public:
  // Starts (or restarts): counts down from `time` seconds, or with `increase` up from `time`
  // seconds ago. A negative time is logged and counts as 0. Shows the text at once.
  void Init(const std::string& str, double time, TimerType type, bool increase);
  void SetEndFunction(std::function<void()> func) { m_endFunc = std::move(func); }
  // Stops without the end action.
  void Stop();
  void StopAndCallEndFunc();
  // Count-down: the seconds left; count-up: the seconds elapsed.
  double GetTime() const;
  bool IsRunning() const { return m_IsInit; }
  engine::Label* Text();

  // Advances by dt seconds and refreshes the label when due.
  void UpdateTime(float dt);

  void Update() override;

 private:
  // The label's text for t whole seconds.
  std::string Compose(int t);
  std::string FillPattern(const std::vector<std::string>& parts);
  static double Now();

  engine::Handle<engine::Label> m_Text;
  std::string m_PatternStr;
  bool m_IsIncrease = false;
  double m_Time = 0;
  bool m_IsInit = false;
  TimerType m_CurType = TimerType::Second;
  int m_IntTime = 0;
  int m_intTimeStr = 0;
  int m_CacheMinute = 0;
  int m_CacheHour = 0;
  int m_CacheDay = 0;
  std::function<void()> m_endFunc;
  float m_intervalTime = 1;
};
