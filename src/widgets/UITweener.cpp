/*
 * Advances a factor between 0 and 1 over time and hands its eased value to the concrete tweener.
 * Each Update adds the signed rate from amountPerDelta to mFactor, wraps or reflects it by style,
 * and passes it to Sample, which eases it and calls OnUpdate. A Once pass that leaves the range
 * goes through Finish, which writes the last value, disables the tweener and then notifies. The
 * sign of mAmountPerDelta is the only record of direction, so code that changes the rate must keep
 * it.
 */
#include "widgets/UITweener.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/tween/Ease.h"
#include "game/Game.h"
#include "widgets/FrameRequest.h"

namespace {

using E = engine::Ease;

// The engine curve of each method, in the methods' order.
constexpr std::array<engine::Ease, 46> kCurves{{
    E::Linear,       E::Linear,       E::Linear,     E::Linear,     E::Linear,      E::Linear,
    E::OutQuad,      E::InQuad,       E::InOutQuad,  E::OutInQuad,  E::OutExpo,     E::InExpo,
    E::InOutExpo,    E::OutInExpo,    E::OutCubic,   E::InCubic,    E::InOutCubic,  E::OutInCubic,
    E::OutQuart,     E::InQuart,      E::InOutQuart, E::OutInQuart, E::OutQuint,    E::InQuint,
    E::InOutQuint,   E::OutInQuint,   E::OutCirc,    E::InCirc,     E::InOutCirc,   E::OutInCirc,
    E::OutSine,      E::InSine,       E::InOutSine,  E::OutInSine,  E::OutElastic,  E::InElastic,
    E::InOutElastic, E::OutInElastic, E::OutBounce,  E::InBounce,   E::InOutBounce, E::OutInBounce,
    E::OutBack,      E::InBack,       E::InOutBack,  E::OutInBack,
}};

}  // namespace

float UITweener::Ease(Method method, float u) {
  const auto index = static_cast<size_t>(method);
  // A negative method becomes a huge index in the unsigned cast, so this one test covers both
  // ends; such methods run linearly.
  if (index >= kCurves.size())
    return std::clamp(u, 0.0f, 1.0f);
  return engine::ApplyEase(kCurves[index], u);
}

// Linear at t = 0.5 of d = 2, from b = 10 by c = 4, gives 10 + 4 * 0.25 = 11. Without a duration
// the end value is returned, which avoids dividing by zero.
float UITweener::Equation(Method method, float t, float b, float c, float d) {
  if (d <= 0.0f)
    return b + c;
  return b + c * Ease(method, t / d);
}

float UITweener::amountPerDelta() {
  // Recomputed only when duration was changed: 0.5 seconds gives 2 per second, and zero or less
  // gives 1000. The old sign is carried over, so a new duration does not turn a reversed tween
  // round.
  if (duration != mDuration) {
    mDuration = duration;
    const float sign = mAmountPerDelta < 0.0f ? -1.0f : 1.0f;
    mAmountPerDelta = (duration > 0.0f ? 1.0f / duration : 1000.0f) * sign;
  }
  return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float factor) {
  mFactor = std::clamp(factor, 0.0f, 1.0f);
}

// The factor is not reset, so reversing halfway runs back from the current place.
void UITweener::Play(bool forward) {
  const float amount = std::abs(amountPerDelta());
  mAmountPerDelta = forward ? amount : -amount;
  SetEnabled(true);
  Update();
}

void UITweener::ResetToBeginning() {
  mStarted = false;
  // The beginning depends on direction: a reversed tween starts from 1. Clearing mStarted makes
  // the delay count again.
  mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
  Sample(mFactor, false);
}

void UITweener::Reset2Beginning(bool active) {
  mStarted = false;
  // Here the caller picks the end, whatever the direction.
  mFactor = active ? 0.0f : 1.0f;
  Sample(mFactor, false);
}

void UITweener::Toggle() {
  // At factor 0 it runs forward; anywhere else the direction flips, so a tween resting at 1 after
  // a forward pass runs back.
  mAmountPerDelta = mFactor > 0.0f ? -amountPerDelta() : std::abs(amountPerDelta());
  SetEnabled(true);
}

void UITweener::Sample(float factor, bool isFinished) {
  float u = Ease(method, std::clamp(factor, 0.0f, 1.0f));
  // The curve is applied to the eased value, not to the raw factor, so both shape the result.
  if (m_useAnimation)
    u = animationCurve.Evaluate(u);
  OnUpdate(u, isFinished);
}

void UITweener::Start() {
  Update();
}

void UITweener::OnDisable() {
  // Enabling it again counts the delay anew, while mFactor keeps its place.
  mStarted = false;
}

void UITweener::Update() {
  // The step and the start time must come from the same clock, or the delay and the motion would
  // run at different speeds.
  const float delta =
      ignoreTimeScale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  const auto now = static_cast<float>(ignoreTimeScale ? engine::Time::UnscaledTime()
                                                      : engine::Time::TimeSinceStart());
  if (!mStarted) {
    mStarted = true;
    mStartTime = now + delay;
  }
  // Asked for while the delay runs too, so the first step comes on time.
  RequestNextFrame();
  if (now < mStartTime)
    return;
  mFactor += amountPerDelta() * delta;
  if (style == Style::Loop) {
    // Running forward, the overshoot carries into the next round: 1.25 becomes 0.25.
    if (mFactor > 1.0f)
      mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1.0f) {
      // Reflects the overshoot at the end that was passed: 1.2 becomes 0.8 and -0.2 becomes 0.2.
      // Dropping whole units keeps even a very large step within range.
      mFactor = 1.0f - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0.0f) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }
  // A duration of zero or less is over at once.
  if (style == Style::Once && (duration <= 0.0f || mFactor > 1.0f || mFactor < 0.0f))
    Finish();
  else
    Sample(mFactor, false);
}

UITweener* UITweener::Current() {
  const Game* game = Game::Existing();
  return game != nullptr ? game->runningTweener.Get() : nullptr;
}

void UITweener::Finish() {
  mFactor = std::clamp(mFactor, 0.0f, 1.0f);
  Sample(mFactor, true);
  // Disabled before the handlers run, so one that plays the tweener again leaves it enabled.
  SetEnabled(false);
  // A tweener restarted by its own finish handlers is not told of that finish a second time.
  engine::Handle<UITweener>& current = Game::Current().runningTweener;
  if (current.Get() == this)
    return;
  // Restored at the end, so a tweener finishing inside another's handler gives Current back to the
  // outer one.
  const engine::Handle<UITweener> before = current;
  const engine::Handle<UITweener> self(this);
  current = self;
  if (eventReceiver && !callWhenFinished.empty())
    eventReceiver->SendMessage(callWhenFinished, std::any(this));
  // The message may have destroyed this tweener; its members are touched again only if the handle
  // still holds it.
  if (self)
    onFinish.Invoke(this);
  current = before;
}

void UITweener::ReportMissingTarget(std::string_view target) {
  if (missingReported_)
    return;
  missingReported_ = true;
  engine::Log::Error(std::string(KindName()) + " on node " + GetNode().Name() + ": no " +
                     std::string(target) + " to animate");
}

void UITweener::FinishAtOnceIfNoDuration() {
  if (duration > 0.0f)
    return;
  // Bypasses Finish, so neither the receiver nor onFinish is told.
  Sample(1.0f, true);
  SetEnabled(false);
}

void UITweener::ResetForBegin(float newDuration) {
  mStarted = false;
  duration = newDuration;
  mFactor = 0.0f;
  // Taken after duration is set, and made positive because a reused tweener may have been running
  // in reverse.
  mAmountPerDelta = std::abs(amountPerDelta());
  style = Style::Once;
  animationCurve = AnimationCurve::Line();
  // Dropped so that a reused tweener does not message the receiver of its previous run.
  eventReceiver = {};
  callWhenFinished.clear();
  SetEnabled(true);
}

float TweenRealTime::time() {
  return static_cast<float>(engine::Time::UnscaledTime());
}

float TweenRealTime::deltaTime() {
  return engine::Time::UnscaledDeltaTime();
}
