#pragma once

#include "engine/object/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue shown by a fill rectangle (its anchors span the part
// of its parent up to the value) and a handle (anchored at the value). Pressing or dragging on
// the slider sets the value from the pointer, measured over the rectangle the handle moves in,
// so the handle stays under the pointer (a press on the handle keeps its grip). With the
// keyboard focus, Left and Right step the value by a tenth of the range (1 for whole numbers).
class Slider : public Selectable, public DragHandler, public KeyMoveHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<Node> fillRect;
  Handle<Node> handleRect;
  EventList<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); handlers run when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  bool IsKeyMovable() const override;
  void OnKeyMove(int step) override;
  void OnEnable() override;
  void Describe(ComponentFacts& facts) const override;

 private:
  float Clamp(float value) const;
  void SetFromPointer(glm::vec2 canvasPoint);
  void UpdateVisuals();

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  // The pointer's offset from the handle's centre at the press, in canvas units.
  glm::vec2 grip_{0.0f};
};

}  // namespace engine
