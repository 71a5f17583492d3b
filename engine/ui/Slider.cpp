/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * and key input end in SetValue, which clamps, stores, redraws and tells listeners. Changes of
 * range or rounding go through SetValueWithoutNotify instead, so they adjust the value silently.
 * The pointer is measured over the same parent rectangle that the anchors refer to, which keeps
 * input and picture in step.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Node.h"

namespace engine {
namespace {

void SetAnchors(Node& node, glm::vec2 min, glm::vec2 max) {
  RectLayout layout = node.GetRectLayout();
  // Skips the write when the anchors already match; otherwise the rest of the layout is kept as it
  // was.
  if (node.IsRect() && layout.anchorMin == min && layout.anchorMax == max)
    return;
  layout.anchorMin = min;
  layout.anchorMax = max;
  node.SetRect(layout);
}

}  // namespace

float Slider::Clamp(float value) const {
  // The ends are sorted because std::clamp requires low <= high; a range given as 10 to 0 works
  // this way.
  value = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  // Clamped before the comparison, so pushing past an end is silent: at 1 in a range of 0 to 1, a
  // request for 5 becomes 1 and returns.
  value = Clamp(value);
  if (value == value_)
    return;
  SetValueWithoutNotify(value);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // An empty range has no position to show and would divide by zero.
  if (maxValue_ == minValue_)
    return 0;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  // The old value is clamped again, since it may lie outside the new range.
  SetValueWithoutNotify(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValueWithoutNotify(value_);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable())
    return;
  // Cleared at each press, so a press beside the handle brings its centre to the pointer. A press
  // 3 units right of the centre keeps those 3 units, and the handle does not jump.
  grip_ = glm::vec2(0.0f);
  if (const Node* handle = handleRect.Get(); handle != nullptr && handle->ActiveInHierarchy()) {
    const Rect r = handle->WorldRect();
    if (r.Contains(event.position))
      grip_ = event.position - r.Center();
  }
  SetFromPointer(event.position - grip_);
}

void Slider::OnDrag(PointerEventData& event) {
  if (IsInteractable())
    SetFromPointer(event.position - grip_);
}

bool Slider::IsKeyMovable() const {
  return IsActiveAndEnabled() && IsInteractable();
}

void Slider::OnKeyMove(int step) {
  const float size = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) / 10;
  // Only this direction is mirrored, so that the Right key moves the handle right on screen; with
  // vertical sliders a positive step adds to the value as usual.
  const bool rightDecreases = direction_ == Direction::RightToLeft;
  SetValue(value_ + static_cast<float>(rightDecreases ? -step : step) * size);
}

void Slider::OnEnable() {
  UpdateVisuals();
}

void Slider::Describe(ComponentFacts& facts) const {
  facts.fill = NormalizedValue();
  facts.interactable = IsInteractable();
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
  // The track is the rectangle the handle moves in (the fill's, without a handle), else the
  // slider itself: the handle is placed over the same rectangle, so it lands under the pointer.
  const Node* track = &GetNode();
  if (const Node* handle = handleRect.Get(); handle != nullptr && handle->Parent() != nullptr) {
    track = handle->Parent();
  } else if (const Node* fill = fillRect.Get(); fill != nullptr && fill->Parent() != nullptr) {
    track = fill->Parent();
  }
  const glm::vec2 local(glm::inverse(track->WorldMatrix()) * glm::vec4(canvasPoint, 0, 1));
  const Rect r = track->LocalRect();
  const bool horizontal =
      direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  const float extent = horizontal ? r.w : r.h;
  // A track without length gives no position, and the value stays.
  if (extent <= 0)
    return;
  float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
  // The value runs against the axis here: right to left on a track 200 wide, a press 50 from the
  // left gives 0.25, then 0.75.
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom)
    t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const bool horizontal =
      direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  const bool reversed =
      direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  if (Node* fill = fillRect.Get()) {
    // The fill grows from the far end when reversed: at 0.3 it spans 0.7 to 1, and the handle sits
    // at 0.7. Across the track the anchors run from 0 to 1, covering the parent's full breadth.
    const float from = reversed ? 1 - t : 0;
    const float to = reversed ? 1 : t;
    SetAnchors(*fill, horizontal ? glm::vec2(from, 0) : glm::vec2(0, from),
               horizontal ? glm::vec2(to, 1) : glm::vec2(1, to));
  }
  if (Node* handle = handleRect.Get()) {
    const float at = reversed ? 1 - t : t;
    SetAnchors(*handle, horizontal ? glm::vec2(at, 0) : glm::vec2(0, at),
               horizontal ? glm::vec2(at, 1) : glm::vec2(1, at));
  }
}

}  // namespace engine
