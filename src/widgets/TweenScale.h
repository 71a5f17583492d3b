/*
 * Declares a scale tween whose range can be set by hand or by Begin, which replaces both ends.
 */
#pragma once

#include <glm/glm.hpp>

#include "widgets/UITweener.h"

// Scales the node between two local scales.
class TweenScale : public UITweener {
 public:
  glm::vec3 from{1.0f};
  glm::vec3 to{1.0f};

  glm::vec3 value() const;
  void SetValue(glm::vec3 scale);
  // Swaps only the curve for a straight line; from and to stay.
  void ResetAnimationCurve() { animationCurve = AnimationCurve::Line(); }

  static TweenScale* Begin(engine::Node* go, float duration, glm::vec3 scale);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
