/*
 * Resizes an interface rectangle by blending its size delta, width and height together. Begin
 * starts from the current size.
 */
#include "widgets/TweenWidth.h"

glm::vec2 TweenWidth::value() const {
  return GetNode().GetRectLayout().sizeDelta;
}

void TweenWidth::SetValue(glm::vec2 size) {
  if (GetNode().IsRect())
    GetNode().SetSizeDelta(size);
}

TweenWidth* TweenWidth::Begin(engine::Node* go, float duration, glm::vec2 size) {
  auto* tweener = UITweener::Begin<TweenWidth>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = tweener->value();
  tweener->to = size;
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenWidth::OnUpdate(float factor, bool /*isFinished*/) {
  // Checked here as well as in SetValue, so that a node without a rectangle is reported instead of
  // being passed over silently.
  if (!GetNode().IsRect()) {
    ReportMissingTarget("interface rectangle");
    return;
  }
  SetValue(from * (1.0f - factor) + to * factor);
}
