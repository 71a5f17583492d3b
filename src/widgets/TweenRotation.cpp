#include "widgets/TweenRotation.h"

#include <algorithm>

namespace {

glm::quat FromEuler(glm::vec3 degrees) {
  return glm::quat(glm::radians(degrees));
}

}  // namespace

glm::quat TweenRotation::value() const {
  return GetNode().LocalRotation();
}

void TweenRotation::SetValue(glm::quat rotation) {
  GetNode().SetLocalRotation(rotation);
}

void TweenRotation::SetStartToCurrentValue() {
  from = GetNode().LocalEulerAngles();
}

void TweenRotation::SetEndToCurrentValue() {
  to = GetNode().LocalEulerAngles();
}

void TweenRotation::SetCurrentValueToStart() {
  SetValue(FromEuler(from));
}

void TweenRotation::SetCurrentValueToEnd() {
  SetValue(FromEuler(to));
}

TweenRotation* TweenRotation::Begin(engine::Node* go, float duration, glm::quat rotation) {
  auto* tweener = UITweener::Begin<TweenRotation>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = go->LocalEulerAngles();
  tweener->to = glm::degrees(glm::eulerAngles(rotation));
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
  if (quaternionLerp)
    SetValue(glm::slerp(FromEuler(from), FromEuler(to), factor));
  else
    SetValue(FromEuler(glm::mix(from, to, std::clamp(factor, 0.0f, 1.0f))));
}
