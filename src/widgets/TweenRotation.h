#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "widgets/UITweener.h"

// Turns the node's local rotation between two sets of Euler angles (degrees): per angle, or
// along the shortest arc with quaternionLerp.
class TweenRotation : public UITweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  bool quaternionLerp = false;

  glm::quat value() const;
  void SetValue(glm::quat rotation);

  void SetStartToCurrentValue() override;
  void SetEndToCurrentValue() override;
  void SetCurrentValueToStart();
  void SetCurrentValueToEnd();

  static TweenRotation* Begin(engine::Node* go, float duration, glm::quat rotation);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
