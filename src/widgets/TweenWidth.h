#pragma once

#include <glm/glm.hpp>

#include "widgets/UITweener.h"

// Resizes an interface node between two size deltas.
class TweenWidth : public UITweener {
 public:
  glm::vec2 from{1.0f};
  glm::vec2 to{1.0f};

  glm::vec2 value() const;
  void SetValue(glm::vec2 size);

  static TweenWidth* Begin(engine::Node* go, float duration, glm::vec2 size);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
