#pragma once

#include <glm/glm.hpp>

#include "widgets/UITweener.h"

// What the four position tweeners share; each kind reads and writes its own position of the
// node. `type`, applied whenever the tweener is enabled: 0 keeps from and to; 1 runs from the
// current position to 10 units above it; 2 runs from (x, 0, z) to (x, 10, z) of the current one.
class PositionTweener : public UITweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  int type = 0;

  virtual glm::vec3 value() const = 0;
  virtual void SetValue(glm::vec3 position) = 0;

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  void OnEnable() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
  // Whether the node has the position this kind animates (a rectangle, for the anchored kinds).
  virtual bool HasTarget() const { return true; }
  // Begin of kind T towards `position` (only its y and z unless type is 0).
  template <class T>
  static T* BeginTowards(engine::Node* go, float duration, glm::vec3 position);
};

template <class T>
T* PositionTweener::BeginTowards(engine::Node* go, float duration, glm::vec3 position) {
  T* tweener = UITweener::Begin<T>(go, duration);
  if (tweener == nullptr)
    return nullptr;
  PositionTweener& base = *tweener;
  base.from = base.value();
  base.to = base.type == 0 ? position : glm::vec3(base.from.x, position.y, position.z);
  base.FinishAtOnceIfNoDuration();
  return tweener;
}

// The node's local position.
class TweenPosition : public PositionTweener {
 public:
  glm::vec3 value() const override;
  void SetValue(glm::vec3 position) override;
  static TweenPosition* Begin(engine::Node* go, float duration, glm::vec3 position);
};

// The anchored position of an interface node (2-D: z reads 0 and is not written).
class TweenAnchoredPosition : public PositionTweener {
 public:
  glm::vec3 value() const override;
  void SetValue(glm::vec3 position) override;
  static TweenAnchoredPosition* Begin(engine::Node* go, float duration, glm::vec3 position);

 protected:
  bool HasTarget() const override;
};

// The anchored position of an interface node with its local z.
class TweenPositionRectTransform : public PositionTweener {
 public:
  glm::vec3 value() const override;
  void SetValue(glm::vec3 position) override;
  static TweenPositionRectTransform* Begin(engine::Node* go, float duration, glm::vec3 position);

 protected:
  bool HasTarget() const override;
};

// The node's world position.
class TweenWorldPosition : public PositionTweener {
 public:
  glm::vec3 value() const override;
  void SetValue(glm::vec3 position) override;
  static TweenWorldPosition* Begin(engine::Node* go, float duration, glm::vec3 position);
};
