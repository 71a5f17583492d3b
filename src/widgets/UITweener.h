#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/object/EventList.h"
#include "engine/object/Node.h"
#include "widgets/AnimationCurve.h"

// Base of the tweeners: a component that animates one property of its node from a start value
// to an end value, once, in a loop or back and forth, eased by its method and then by its
// curve. It owns timing, direction and finishing; each kind only reads and writes its property.
// A kind whose target component is missing does nothing and logs that once.
class UITweener : public engine::Component {
 public:
  enum class Method {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5,
    QuadEaseOut = 6,
    QuadEaseIn = 7,
    QuadEaseInOut = 8,
    QuadEaseOutIn = 9,
    ExpoEaseOut = 10,
    ExpoEaseIn = 11,
    ExpoEaseInOut = 12,
    ExpoEaseOutIn = 13,
    CubicEaseOut = 14,
    CubicEaseIn = 15,
    CubicEaseInOut = 16,
    CubicEaseOutIn = 17,
    QuartEaseOut = 18,
    QuartEaseIn = 19,
    QuartEaseInOut = 20,
    QuartEaseOutIn = 21,
    QuintEaseOut = 22,
    QuintEaseIn = 23,
    QuintEaseInOut = 24,
    QuintEaseOutIn = 25,
    CircEaseOut = 26,
    CircEaseIn = 27,
    CircEaseInOut = 28,
    CircEaseOutIn = 29,
    SineEaseOut = 30,
    SineEaseIn = 31,
    SineEaseInOut = 32,
    SineEaseOutIn = 33,
    ElasticEaseOut = 34,
    ElasticEaseIn = 35,
    ElasticEaseInOut = 36,
    ElasticEaseOutIn = 37,
    BounceEaseOut = 38,
    BounceEaseIn = 39,
    BounceEaseInOut = 40,
    BounceEaseOutIn = 41,
    BackEaseOut = 42,
    BackEaseIn = 43,
    BackEaseInOut = 44,
    BackEaseOutIn = 45
  };
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };
  using OnFinish = engine::EventList<UITweener*>;

  // The current game's tweener whose finish notifications are being delivered; none otherwise.
  static UITweener* Current();

  Method method = Method::Linear;
  Style style = Style::Once;
  AnimationCurve animationCurve = AnimationCurve::Line();
  bool m_useAnimation = true;
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  // Begin reuses only tweeners of group 0.
  int tweenGroup = 0;
  // Receives the message callWhenFinished, with this tweener as its argument, when a pass ends.
  engine::Handle<engine::Node> eventReceiver;
  std::string callWhenFinished;
  OnFinish onFinish;

  // The factor change per second (its sign is the direction), recomputed when duration changed.
  float amountPerDelta();
  float tweenFactor() const { return mFactor; }
  // Clamped to [0, 1].
  void SetTweenFactor(float factor);
  void Play() { Play(true); }
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Sets the direction, enables the tweener and steps it once at once.
  void Play(bool forward);
  void ResetToBeginning();
  void Reset2Beginning(bool active);
  void Toggle();
  void SetStyle(Style value) { style = value; }
  // Unclamped, unlike SetTweenFactor.
  void SetFactor(float value) { mFactor = value; }
  // Writes the property for `factor` (clamped, eased, curved).
  void Sample(float factor, bool isFinished);
  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // The first T of group 0 on the node (the first T when it is of group 0), else a new one;
  // reset to run once from the beginning over `duration`, and enabled. Keeps method, delay and
  // onFinish. nullptr without a node.
  template <class T>
  static T* Begin(engine::Node* go, float duration);

  // The eased value of `method` at u in [0, 1]; Linear, EaseIn, EaseOut, EaseInOut, BounceIn and
  // BounceOut ease nothing.
  static float Ease(Method method, float u);
  // The easing equations over time t of duration d, from b by the change c.
  static float Equation(Method method, float t, float b, float c, float d);
  static float Linear(float t, float b, float c, float d) {
    return Equation(Method::Linear, t, b, c, d);
  }
  static float QuadEaseOut(float t, float b, float c, float d) {
    return Equation(Method::QuadEaseOut, t, b, c, d);
  }
  static float QuadEaseIn(float t, float b, float c, float d) {
    return Equation(Method::QuadEaseIn, t, b, c, d);
  }
  static float QuadEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::QuadEaseInOut, t, b, c, d);
  }
  static float QuadEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::QuadEaseOutIn, t, b, c, d);
  }
  static float ExpoEaseOut(float t, float b, float c, float d) {
    return Equation(Method::ExpoEaseOut, t, b, c, d);
  }
  static float ExpoEaseIn(float t, float b, float c, float d) {
    return Equation(Method::ExpoEaseIn, t, b, c, d);
  }
  static float ExpoEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::ExpoEaseInOut, t, b, c, d);
  }
  static float ExpoEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::ExpoEaseOutIn, t, b, c, d);
  }
  static float CubicEaseOut(float t, float b, float c, float d) {
    return Equation(Method::CubicEaseOut, t, b, c, d);
  }
  static float CubicEaseIn(float t, float b, float c, float d) {
    return Equation(Method::CubicEaseIn, t, b, c, d);
  }
  static float CubicEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::CubicEaseInOut, t, b, c, d);
  }
  static float CubicEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::CubicEaseOutIn, t, b, c, d);
  }
  static float QuartEaseOut(float t, float b, float c, float d) {
    return Equation(Method::QuartEaseOut, t, b, c, d);
  }
  static float QuartEaseIn(float t, float b, float c, float d) {
    return Equation(Method::QuartEaseIn, t, b, c, d);
  }
  static float QuartEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::QuartEaseInOut, t, b, c, d);
  }
  static float QuartEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::QuartEaseOutIn, t, b, c, d);
  }
  static float QuintEaseOut(float t, float b, float c, float d) {
    return Equation(Method::QuintEaseOut, t, b, c, d);
  }
  static float QuintEaseIn(float t, float b, float c, float d) {
    return Equation(Method::QuintEaseIn, t, b, c, d);
  }
  static float QuintEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::QuintEaseInOut, t, b, c, d);
  }
  static float QuintEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::QuintEaseOutIn, t, b, c, d);
  }
  static float CircEaseOut(float t, float b, float c, float d) {
    return Equation(Method::CircEaseOut, t, b, c, d);
  }
  static float CircEaseIn(float t, float b, float c, float d) {
    return Equation(Method::CircEaseIn, t, b, c, d);
  }
  static float CircEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::CircEaseInOut, t, b, c, d);
  }
  static float CircEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::CircEaseOutIn, t, b, c, d);
  }
  static float SineEaseOut(float t, float b, float c, float d) {
    return Equation(Method::SineEaseOut, t, b, c, d);
  }
  static float SineEaseIn(float t, float b, float c, float d) {
    return Equation(Method::SineEaseIn, t, b, c, d);
  }
  static float SineEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::SineEaseInOut, t, b, c, d);
  }
  static float SineEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::SineEaseOutIn, t, b, c, d);
  }
  static float ElasticEaseOut(float t, float b, float c, float d) {
    return Equation(Method::ElasticEaseOut, t, b, c, d);
  }
  static float ElasticEaseIn(float t, float b, float c, float d) {
    return Equation(Method::ElasticEaseIn, t, b, c, d);
  }
  static float ElasticEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::ElasticEaseInOut, t, b, c, d);
  }
  static float ElasticEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::ElasticEaseOutIn, t, b, c, d);
  }
  static float BounceEaseOut(float t, float b, float c, float d) {
    return Equation(Method::BounceEaseOut, t, b, c, d);
  }
  static float BounceEaseIn(float t, float b, float c, float d) {
    return Equation(Method::BounceEaseIn, t, b, c, d);
  }
  static float BounceEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::BounceEaseInOut, t, b, c, d);
  }
  static float BounceEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::BounceEaseOutIn, t, b, c, d);
  }
  static float BackEaseOut(float t, float b, float c, float d) {
    return Equation(Method::BackEaseOut, t, b, c, d);
  }
  static float BackEaseIn(float t, float b, float c, float d) {
    return Equation(Method::BackEaseIn, t, b, c, d);
  }
  static float BackEaseInOut(float t, float b, float c, float d) {
    return Equation(Method::BackEaseInOut, t, b, c, d);
  }
  static float BackEaseOutIn(float t, float b, float c, float d) {
    return Equation(Method::BackEaseOutIn, t, b, c, d);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  // Writes the property for an eased factor.
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  // Logs, once per tweener, that its target is missing.
  void ReportMissingTarget(std::string_view target);
  // Begin's part for kinds whose duration is up at once: the end value, finished and disabled.
  void FinishAtOnceIfNoDuration();

  bool mStarted = false;
  float mStartTime = 0;
  float mDuration = 0;
  float mAmountPerDelta = 1000;
  float mFactor = 0;

 private:
  void ResetForBegin(float newDuration);
  void Finish();

  bool missingReported_ = false;
};

template <class T>
T* UITweener::Begin(engine::Node* go, float duration) {
  if (go == nullptr)
    return nullptr;
  T* tweener = go->GetComponent<T>();
  if (tweener != nullptr && tweener->tweenGroup != 0) {
    tweener = nullptr;
    for (size_t i = 0; i < go->ComponentCount() && tweener == nullptr; ++i) {
      auto* candidate = dynamic_cast<T*>(go->ComponentAt(i));
      if (candidate != nullptr && candidate->tweenGroup == 0)
        tweener = candidate;
    }
  }
  if (tweener == nullptr)
    tweener = go->AddComponent<T>();
  static_cast<UITweener*>(tweener)->ResetForBegin(duration);
  return tweener;
}

// Unscaled time readings, for code that follows the tweeners' default clock.
class TweenRealTime : public engine::Component {
 public:
  static float time();
  static float deltaTime();
};
