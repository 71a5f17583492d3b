#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

enum class LoopType {
  Restart,  // every play runs from the start to the end
  Yoyo,     // every other play runs from the end back to the start
};

// A value animated over time. The functions of Tweens make tweens; the running app's tween
// manager owns them and advances them once a frame, after the per-frame callbacks and routines.
// Callers keep a Handle<Tween> (or of the derived type), which reads as none once the tween is
// killed.
//
// Timeline: the delay, then `loops` plays of `duration` seconds each. The start value is read
// from the target when the tween first advances past its delay, not when it is made. After the
// last play the tween completes: it stops, OnComplete runs and, while auto-kill is on (the
// default), the tween is killed. Played backwards, the timeline runs back; on reaching its start
// the tween stops and OnRewind runs. A tween linked to an object (node tweens are linked to their
// node) is killed without any callback once that object is gone.
class Tween : public Object {
 public:
  using Callback = std::function<void()>;
  static constexpr int kEndless = -1;

  ~Tween() override;

  // --- settings, chainable
  Tween& SetEase(Ease ease);
  // `loops` plays in all, or kEndless; less than 1 counts as 1. A tween of no duration plays once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Off: the completed tween is kept (stopped at its end) until it is killed, so it can be
  // played backwards or restarted.
  Tween& SetAutoKill(bool autoKill);
  // Seconds to wait before the first play; a restart waits again.
  Tween& SetDelay(float seconds);
  // On: advances by unscaled time, ignoring the time scale.
  Tween& SetUnscaledTime(bool unscaled);
  // The tween dies, silently, with `object`.
  Tween& SetLink(Object& object);
  // Runs after every step that moved the target.
  Tween& OnUpdate(Callback callback);
  Tween& OnComplete(Callback callback);
  // Runs when a backwards play reaches the start.
  Tween& OnRewind(Callback callback);

  // --- control
  Tween& Pause();
  // Resumes in the direction it last played, if there is way left in that direction.
  Tween& Play();
  // Plays towards the end from where it is; a completed tween stays complete.
  Tween& PlayForward();
  // Plays towards the start from where it is (a completed tween from its end); at the start it
  // does nothing.
  Tween& PlayBackwards();
  // Plays again from the start, forwards: a started tween puts its target back to the start value
  // at once. With includeDelay the delay is waited again.
  Tween& Restart(bool includeDelay = true);
  // Ends the tween; its handles read as none from then on (a tween killed inside its own
  // callback goes when the callback returns). With `complete`, the target first takes its final
  // value and OnComplete runs, unless the tween had completed already.
  void Kill(bool complete = false);

  bool IsPlaying() const { return playing_; }
  bool IsBackwards() const { return backwards_; }
  bool IsComplete() const { return complete_; }
  float Duration() const { return duration_; }
  // Seconds into the timeline, all plays counted, the delay not.
  double Elapsed() const { return elapsed_; }

 protected:
  explicit Tween(float duration);

  // Reads the start value from the target.
  virtual void Startup() = 0;
  // Moves the target to where it is at eased fraction `t` of one play (0 start, 1 end).
  virtual void Apply(float t) = 0;

  bool LinkAlive() const { return !linked_ || link_; }
  // For end-value changes that also fix the start: Startup must not read it again.
  void MarkStarted() { started_ = true; }

 private:
  friend class TweenManager;

  bool Endless() const { return loops_ == kEndless; }
  double TotalDuration() const { return static_cast<double>(duration_) * loops_; }
  void Advance(double delta);
  void ApplyAt(double elapsed);
  void Complete();
  // Runs `callback` on a copy, so it may replace itself.
  void Run(const Callback& callback);
  // Hands the tween back to its manager unless one of its own callbacks is running.
  void ReleaseIfKilled();

  float duration_ = 0;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool autoKill_ = true;
  float delay_ = 0;
  double delayLeft_ = 0;
  bool unscaled_ = false;
  bool linked_ = false;
  Handle<Object> link_;
  Callback onUpdate_;
  Callback onComplete_;
  Callback onRewind_;

  double elapsed_ = 0;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool started_ = false;
  bool killed_ = false;
  int busy_ = 0;  // depth of this tween's own steps and callbacks running

  TweenManager* manager_ = nullptr;
  size_t index_ = 0;
};

// The base of the concrete tweens: the chainable calls of Tween, returning the concrete type, so
// a chain can end in a handle of that type (Handle<FloatTween> h = &Tweens::To(...).SetEase(...)).
template <class Derived>
class TweenOf : public Tween {
 public:
  Derived& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
  Derived& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Self(Tween::SetLoops(loops, type));
  }
  Derived& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
  Derived& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  Derived& SetUnscaledTime(bool unscaled) { return Self(Tween::SetUnscaledTime(unscaled)); }
  Derived& SetLink(Object& object) { return Self(Tween::SetLink(object)); }
  Derived& OnUpdate(Callback callback) { return Self(Tween::OnUpdate(std::move(callback))); }
  Derived& OnComplete(Callback callback) { return Self(Tween::OnComplete(std::move(callback))); }
  Derived& OnRewind(Callback callback) { return Self(Tween::OnRewind(std::move(callback))); }
  Derived& Pause() { return Self(Tween::Pause()); }
  Derived& Play() { return Self(Tween::Play()); }
  Derived& PlayForward() { return Self(Tween::PlayForward()); }
  Derived& PlayBackwards() { return Self(Tween::PlayBackwards()); }
  Derived& Restart(bool includeDelay = true) { return Self(Tween::Restart(includeDelay)); }

 protected:
  using Tween::Tween;

 private:
  static Derived& Self(Tween& tween) { return static_cast<Derived&>(tween); }
};

}  // namespace engine
