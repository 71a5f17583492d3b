/*
 * Fades a GroupFader by blending its alpha between two values. OnCreate looks the fader up once,
 * Begin takes its present alpha as the start, and OnUpdate writes the blend through SetValue.
 */
#include "widgets/TweenAlpha.h"

#include <algorithm>

#include <glm/glm.hpp>

float TweenAlpha::value() const {
  return mWidget ? mWidget->Alpha() : 0.0f;
}

void TweenAlpha::SetValue(float alpha) {
  if (mWidget)
    mWidget->SetAlpha(alpha);
}

TweenAlpha* TweenAlpha::Begin(engine::Node* go, float duration, float alpha) {
  auto* tweener = UITweener::Begin<TweenAlpha>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = tweener->value();
  tweener->to = alpha;
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenAlpha::OnCreate() {
  mWidget = GetNode().GetComponentInChildren<engine::GroupFader>(true);
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) {
  if (!mWidget) {
    ReportMissingTarget("GroupFader");
    return;
  }
  // The clamp keeps alpha between from and to even for a factor outside 0 to 1.
  SetValue(glm::mix(from, to, std::clamp(factor, 0.0f, 1.0f)));
}
