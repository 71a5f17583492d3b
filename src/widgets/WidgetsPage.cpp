/*
 * Drives a demo page from code: Start sets up the countdowns, the first round of value animations
 * and two looping tweens, and Update keeps them going. Each Update advances the shared
 * UIComponentAnim, then adds the frame time to a clock that decides when the next round is due.
 * Even and odd rounds use different start and end values. Nodes are looked up by path each time,
 * and one that is not found is skipped, so the rest of the page still runs.
 */
#include "widgets/WidgetsPage.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "widgets/FrameRequest.h"
#include "widgets/TweenPosition.h"
#include "widgets/TweenSliderValue.h"
#include "widgets/UIComponentAnim.h"
#include "widgets/UITimer.h"

namespace {

// Gives null both when the node is missing and when it lacks a T; the two cases log the same
// error, and callers must test the result.
template <class T>
T* FindWidget(engine::Node& page, const std::string& path) {
  engine::Node* node = page.Find(path);
  T* found = node != nullptr ? node->GetComponent<T>() : nullptr;
  if (found == nullptr)
    engine::Log::Error("WidgetsPage: nothing to drive at " + path);
  return found;
}

struct TimerRow {
  const char* path;
  const char* pattern;
  double seconds;
  TimerType type;
  bool increase;
};

// The start values give several units something to show: 754 s is 12 min 34 s, 9999 s is 2 h 46
// min 39 s, 200000 s is 2 days 7 h 33 min 20 s, and 90061 s is one day, hour, minute and second.
constexpr TimerRow kTimers[] = {
    {"Timers/Second/Value", "{0}秒", 125, TimerType::Second, false},
    {"Timers/MinuteSecond/Value", "{0}:{1}", 754, TimerType::MinuteSecond, false},
    {"Timers/HourMinuteSecond/Value", "{0}:{1}:{2}", 9999, TimerType::HourMinuteSecond, false},
    {"Timers/DayHourMinuteSecond/Value", "{0}天 {1}:{2}:{3}", 200000,
     TimerType::DayHourMinuteSecond, false},
    {"Timers/MainMenuTimeModel/Value", "", 5, TimerType::MainMenuTimeModel, false},
    {"Timers/OnlySecond/Value", "{0}", 30, TimerType::OnlySecond, true},
    {"Timers/RemainTime_DHMS/Value", "剩余{0}", 9999, TimerType::RemainTime_DHMS, false},
    {"Timers/RemainTime_DHM/Value", "剩余{0}", 90061, TimerType::RemainTime_DHM, false},
};

}  // namespace

void WidgetsPage::Start() {
  StartTimers();
  StartRound(0);
  // These two start from where their node is, so code starts them.
  if (engine::Node* world = GetNode().Find("Tweeners/World/Tile")) {
    // The target is taken from the tile's world position at this moment, 14 units above it. Style
    // and method are set on the tween that Begin returns.
    TweenWorldPosition* tween =
        TweenWorldPosition::Begin(world, 1.0f, world->WorldPosition() + glm::vec3(0, 14, 0));
    tween->style = UITweener::Style::PingPong;
    tween->method = UITweener::Method::QuadEaseInOut;
  }
  if (engine::Node* bar = GetNode().Find("Tweeners/Slider/Tile"))
    TweenSliderValue::Begin(bar, 2.0f, 2.0f)->style = UITweener::Style::Loop;
}

void WidgetsPage::Update() {
  const float dt = engine::Time::DeltaTime();
  UIComponentAnim::Instance().Update(dt);
  elapsed_ += dt;
  // Round n + 1 is due at kRound * (n + 1) seconds: round 1 at 3 s, round 2 at 6 s. At most one
  // round starts per call, so after a long frame the following calls catch up one round each.
  if (elapsed_ >= kRound * static_cast<float>(round_ + 1))
    StartRound(++round_);
  // Computed after round_ may have moved on, so it is the time left to the next round: at 4 s in
  // round 1 it is 6 - 4 = 2 s.
  RequestFrameIn(kRound * static_cast<float>(round_ + 1) - elapsed_);
  WrapMover();
}

void WidgetsPage::StartTimers() {
  engine::Node& page = GetNode();
  for (const TimerRow& row : kTimers) {
    engine::Node* node = page.Find(row.path);
    if (node == nullptr) {
      engine::Log::Error(std::string("WidgetsPage: no timer at ") + row.path);
      continue;
    }
    // A timer already on the node is reused, so a second one is added only where there is none.
    auto* timer = node->GetComponent<UITimer>();
    if (timer == nullptr)
      timer = node->AddComponent<UITimer>();
    timer->Init(row.pattern, row.seconds, row.type, row.increase);
  }
}

void WidgetsPage::StartRound(int round) {
  engine::Node& page = GetNode();
  UIComponentAnim& anim = UIComponentAnim::Instance();
  // Odd rounds do not end where even ones begin: the score runs 0 to 12800, then 12800 to 3200,
  // and jumps back to 0 for the next even round.
  const bool up = round % 2 == 0;
  if (auto* score = FindWidget<engine::Label>(page, "Values/Score/Value"))
    anim.Add(score, up ? 0.0f : 12800.0f, up ? 12800.0f : 3200.0f, 2.0f);
  if (auto* gold = FindWidget<engine::Label>(page, "Values/Gold/Value"))
    anim.AddWithSign(gold, up ? 0.0f : 250.0f, up ? 250.0f : 40.0f, 2.0f);
  if (auto* fill = FindWidget<engine::Image>(page, "Values/Fill/Bar"))
    anim.AddImageSlider(fill, up ? 0.0f : 1.0f, up ? 1.0f : 0.25f, 2.0f);
  auto* level = FindWidget<engine::Slider>(page, "Values/Level/Bar");
  auto* caption = FindWidget<engine::Label>(page, "Values/Level/Caption");
  if (level != nullptr && caption != nullptr) {
    // This one rises in both rounds, 2.75 to 3.5 and then 3.5 to 4.25. It needs the slider and the
    // caption together, so it is left out if either is missing.
    anim.AddSliderAnimWithTextOverLv(up ? 2.75f : 3.5f, up ? 3.5f : 4.25f, level, up ? 10 : 20,
                                     up ? 20 : 35, 50, caption);
  }
  if (auto* rich = FindWidget<engine::Label>(page, "Values/Rich/Value")) {
    const std::string low = "完成 <color=#FFD54A>50%</color>  奖励 <color=#7CE0A0>120</color>";
    const std::string high = "完成 <color=#FFD54A>75%</color>  奖励 <color=#7CE0A0>360</color>";
    anim.AddNumAnimInStr(rich, up ? low : high, up ? high : low, 2.0f);
  }
  if (engine::Node* marker = page.Find("Values/Track/Marker"))
    anim.AddPositionAnimation(marker, glm::vec3(up ? -200.0f : 200.0f, 0.0f, 0.0f),
                              glm::vec3(up ? 200.0f : -200.0f, 0.0f, 0.0f), 3, 1.5f);
}

void WidgetsPage::WrapMover() {
  engine::Node* mover = GetNode().Find("Motion/Track/Mover");
  if (mover == nullptr || !mover->IsRect())
    return;
  const float half = mover->Parent() != nullptr ? mover->Parent()->Size().x / 2.0f : 0.0f;
  glm::vec2 at = mover->AnchoredPosition();
  // Subtracting the whole width keeps the overshoot: with a parent 400 wide, x = 210 becomes -190,
  // not -200. Only the right edge wraps. Without a parent half is 0 and the position stays as it
  // is.
  if (at.x > half) {
    at.x -= 2.0f * half;
    mover->SetAnchoredPosition(at);
  }
}
