/*
 * Drives a slider through a progress value that can pass 1 several times. The slider is looked up
 * on first use, and OnUpdate splits the blend between the bar and the listeners.
 */
#include "widgets/TweenSliderValue.h"

#include <cmath>

engine::Slider* TweenSliderValue::Target() {
  // An empty handle is looked up again on each call, so a slider added later is still found.
  if (!slider)
    slider = GetNode().GetComponent<engine::Slider>();
  return slider.Get();
}

float TweenSliderValue::value() {
  engine::Slider* target = Target();
  return target != nullptr ? target->Value() : 0.0f;
}

void TweenSliderValue::SetValue(float value) {
  if (engine::Slider* target = Target())
    target->SetValue(value);
}

TweenSliderValue* TweenSliderValue::Begin(engine::Node* go, float duration, float value) {
  auto* tweener = UITweener::Begin<TweenSliderValue>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = tweener->value();
  tweener->to = value;
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenSliderValue::OnEnable() {
  from = to = value();
}

void TweenSliderValue::OnUpdate(float factor, bool /*isFinished*/) {
  engine::Slider* target = Target();
  if (target == nullptr) {
    ReportMissingTarget("Slider");
    return;
  }
  const float v = from * (1.0f - factor) + to * factor;
  // From 0.5 to 2.25, factor 0.5 gives 1.375: the bar shows 0.375 and the listeners get 1.375.
  target->SetValue(v - std::trunc(v));
  onValueUpdate.Invoke(v);
}
