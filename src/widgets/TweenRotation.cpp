/*
 * Turns a node by blending two sets of Euler angles, which are made into a quaternion only when
 * the rotation is written. Keeping angles rather than quaternions lets a tween describe a turn of
 * more than half a circle.
 */
#include "widgets/TweenRotation.h"

#include <algorithm>

#include "engine/object/Euler.h"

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
  SetValue(engine::RotationFromEuler(from));
}

void TweenRotation::SetCurrentValueToEnd() {
  SetValue(engine::RotationFromEuler(to));
}

TweenRotation* TweenRotation::Begin(engine::Node* go, float duration, glm::quat rotation) {
  auto* tweener = UITweener::Begin<TweenRotation>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  tweener->from = go->LocalEulerAngles();
  tweener->to = engine::EulerFromRotation(rotation);
  tweener->FinishAtOnceIfNoDuration();
  return tweener;
}

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
  // The choice shows on large turns: from 0 to 270 degrees on one axis, the angle blend passes
  // 135, while slerp goes 90 degrees the other way. A blend from 0 to 360 is a full turn by angles
  // and no movement with slerp.
  if (quaternionLerp)
    SetValue(glm::slerp(engine::RotationFromEuler(from), engine::RotationFromEuler(to), factor));
  else
    SetValue(engine::RotationFromEuler(glm::mix(from, to, std::clamp(factor, 0.0f, 1.0f))));
}
