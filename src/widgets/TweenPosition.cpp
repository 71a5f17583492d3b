/*
 * Moves a node along a straight line, in four variants that differ only in which position they
 * read and write. The shared OnEnable and OnUpdate reach the node through the virtual value,
 * SetValue and HasTarget, and each Begin hands over to BeginTowards.
 */
#include "widgets/TweenPosition.h"

void PositionTweener::OnEnable() {
  if (type == 0 || !HasTarget())
    return;
  const glm::vec3 now = value();
  if (type == 1) {
    // The start is read afresh at each enable, so runs add up: enabled at y 5 it goes to 15, and
    // enabled again there it goes on to 25.
    from = now;
    to = now + glm::vec3(0.0f, 10.0f, 0.0f);
  } else if (type == 2) {
    from = glm::vec3(now.x, 0.0f, now.z);
    to = glm::vec3(now.x, 10.0f, now.z);
  }
}

void PositionTweener::OnUpdate(float factor, bool /*isFinished*/) {
  if (!HasTarget()) {
    ReportMissingTarget("interface rectangle");
    return;
  }
  // The factor is not clamped, so one above 1 carries the node past the end; at exactly 1 the sum
  // is the end value itself.
  SetValue(from * (1.0f - factor) + to * factor);
}

glm::vec3 TweenPosition::value() const {
  return GetNode().LocalPosition();
}

void TweenPosition::SetValue(glm::vec3 position) {
  GetNode().SetLocalPosition(position);
}

TweenPosition* TweenPosition::Begin(engine::Node* go, float duration, glm::vec3 position) {
  return BeginTowards<TweenPosition>(go, duration, position);
}

glm::vec3 TweenAnchoredPosition::value() const {
  return glm::vec3(GetNode().AnchoredPosition(), 0.0f);
}

void TweenAnchoredPosition::SetValue(glm::vec3 position) {
  if (HasTarget())
    GetNode().SetAnchoredPosition(glm::vec2(position));
}

bool TweenAnchoredPosition::HasTarget() const {
  return GetNode().IsRect();
}

TweenAnchoredPosition* TweenAnchoredPosition::Begin(engine::Node* go, float duration,
                                                    glm::vec3 position) {
  return BeginTowards<TweenAnchoredPosition>(go, duration, position);
}

glm::vec3 TweenPositionRectTransform::value() const {
  const engine::Node& node = GetNode();
  return glm::vec3(node.AnchoredPosition(), node.LocalPosition().z);
}

void TweenPositionRectTransform::SetValue(glm::vec3 position) {
  if (!HasTarget())
    return;
  engine::Node& node = GetNode();
  node.SetAnchoredPosition(glm::vec2(position));
  // Read after the anchored position is written, so that the x and y going back with the new z are
  // the current ones; an earlier copy could undo the move.
  glm::vec3 local = node.LocalPosition();
  local.z = position.z;
  node.SetLocalPosition(local);
}

bool TweenPositionRectTransform::HasTarget() const {
  return GetNode().IsRect();
}

TweenPositionRectTransform* TweenPositionRectTransform::Begin(engine::Node* go, float duration,
                                                              glm::vec3 position) {
  return BeginTowards<TweenPositionRectTransform>(go, duration, position);
}

glm::vec3 TweenWorldPosition::value() const {
  return GetNode().WorldPosition();
}

void TweenWorldPosition::SetValue(glm::vec3 position) {
  GetNode().SetWorldPosition(position);
}

TweenWorldPosition* TweenWorldPosition::Begin(engine::Node* go, float duration,
                                              glm::vec3 position) {
  return BeginTowards<TweenWorldPosition>(go, duration, position);
}
