/*
 * Scales a node by writing a linear blend of two scales to it. Begin starts from the scale the
 * node has at that moment.
 */
#include "widgets/TweenScale.h"

glm::vec3 TweenScale::value() const {
  return GetNode().LocalScale();
}

void TweenScale::SetValue(glm::vec3 scale) {
  GetNode().SetLocalScale(scale);
}

TweenScale* TweenScale::Begin(engine::Node* go, float duration, glm::vec3 scale) {
  auto* tweener = UITweener::Begin<TweenScale>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = tweener->value();
  tweener->to = scale;
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) {
  // Not clamped: a factor of 1.1 from scale 1 to 2 gives 2.1.
  SetValue(from * (1.0f - factor) + to * factor);
}
