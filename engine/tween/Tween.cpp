/*
 * Runs a tween's clock: Advance spends the delay, starts the tween once, moves elapsed_ in either
 * direction, and ApplyAt turns the result into an eased fraction for the derived Apply. The state
 * flags are settled before the callbacks run, so a callback that restarts or kills the tween has
 * the last word. busy_ counts nested steps, and a killed tween goes back to its manager only when
 * that count is zero.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops == kEndless ? kEndless : std::max(1, loops);
  // An endless tween of no duration would otherwise never finish.
  if (duration_ <= 0)
    loops_ = 1;
  loopType_ = type;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // Once the tween has started, a new delay waits for the next Restart that includes it.
  if (!started_)
    delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetLink(Object& object) {
  linked_ = true;
  link_ = Handle<Object>(&object);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnRewind(Callback callback) {
  onRewind_ = std::move(callback);
  return *this;
}

Tween& Tween::Pause() {
  playing_ = false;
  return *this;
}

Tween& Tween::Play() {
  // A completed tween of no duration has elapsed_ at 0, so complete_ is what lets it play
  // backwards.
  if (!killed_)
    playing_ = backwards_ ? (elapsed_ > 0 || complete_) : !complete_;
  return *this;
}

Tween& Tween::PlayForward() {
  backwards_ = false;
  return Play();
}

Tween& Tween::PlayBackwards() {
  backwards_ = true;
  Play();
  // complete_ is cleared only now because Play reads it to decide whether there is way back.
  if (playing_)
    complete_ = false;
  return *this;
}

Tween& Tween::Restart(bool includeDelay) {
  if (killed_)
    return *this;
  elapsed_ = 0;
  backwards_ = false;
  complete_ = false;
  playing_ = true;
  delayLeft_ = includeDelay ? delay_ : 0;
  if (started_ && LinkAlive()) {
    ++busy_;
    ApplyAt(0);
    --busy_;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (killed_)
    return;
  if (complete && !complete_ && LinkAlive())
    Complete();
  killed_ = true;
  playing_ = false;
  ReleaseIfKilled();
}

void Tween::Advance(double delta) {
  if (!killed_ && !LinkAlive())
    killed_ = true;
  if (killed_) {
    ReleaseIfKilled();
    return;
  }
  if (!playing_)
    return;
  // Time left over from the delay goes into the play: with 0.2 s to wait and a delta of 0.5, the
  // tween moves on by 0.3.
  if (!backwards_ && delayLeft_ > 0) {
    const double waited = std::min(delta, delayLeft_);
    delayLeft_ -= waited;
    delta -= waited;
    if (delayLeft_ > 0)
      return;
  }

  ++busy_;
  if (!started_) {
    started_ = true;
    Startup();
  }
  bool finished = false;
  bool rewound = false;
  if (backwards_) {
    elapsed_ = std::max(0.0, elapsed_ - delta);
    rewound = elapsed_ <= 0;
  } else {
    elapsed_ += delta;
    if (!Endless() && elapsed_ >= TotalDuration()) {
      elapsed_ = TotalDuration();
      finished = true;
    }
  }
  complete_ = finished;
  if (finished || rewound)
    playing_ = false;
  ApplyAt(elapsed_);
  Run(onUpdate_);
  if (finished && !killed_) {
    Run(onComplete_);
    // complete_ is read again because OnComplete may have called Restart, which clears it and
    // keeps the tween alive.
    if (autoKill_ && complete_)
      killed_ = true;
  }
  if (rewound && !killed_)
    Run(onRewind_);
  --busy_;
  ReleaseIfKilled();
}

void Tween::ApplyAt(double elapsed) {
  double fraction = 0;
  int64_t play = 0;
  if (duration_ <= 0) {
    // With no duration there is nothing to divide by, so complete_ picks the end; callers set it
    // before calling.
    fraction = complete_ ? 1 : 0;
  } else if (!Endless() && elapsed >= TotalDuration()) {
    // Rounding down at the very end would give play loops_ at fraction 0, the start of a play that
    // does not exist. Two Yoyo loops end here as play 1, whose fraction flips to 0.
    play = loops_ - 1;
    fraction = 1;
  } else {
    play = static_cast<int64_t>(std::floor(elapsed / duration_));
    fraction = elapsed / duration_ - static_cast<double>(play);
  }
  if (loopType_ == LoopType::Yoyo && play % 2 == 1)
    fraction = 1 - fraction;
  Apply(ApplyEase(ease_, static_cast<float>(fraction)));
}

void Tween::Complete() {
  ++busy_;
  if (!started_) {
    started_ = true;
    Startup();
  }
  playing_ = false;
  backwards_ = false;
  complete_ = true;
  delayLeft_ = 0;
  if (Endless()) {
    elapsed_ = duration_;
    // Endless loops have no last play, so the target takes the end value of a single one.
    Apply(1.0f);
  } else {
    elapsed_ = TotalDuration();
    ApplyAt(elapsed_);
  }
  Run(onComplete_);
  --busy_;
}

void Tween::Run(const Callback& callback) {
  if (!callback)
    return;
  Callback call = callback;
  call();
}

void Tween::ReleaseIfKilled() {
  if (killed_ && busy_ == 0 && manager_ != nullptr)
    manager_->Release(*this);
}

}  // namespace engine
