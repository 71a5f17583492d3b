/*
 * Moves a content node inside a view by drag, wheel, focus and its own glide. Positions are worked
 * out in the view's local units, and Overshoot gives the correction that brings the content back
 * to the view's edges. Every move ends in MoveContent, which drops locked axes and tells
 * listeners. A drag stores its start points in OnBeginDrag and OnDrag works from them; LateUpdate
 * measures the speed meanwhile, and after the release it springs back or glides.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"

namespace engine {
namespace {

// How far a drag past the edge shows: less and less the further it goes.
float RubberBand(float overshoot, float viewSize) {
  // The result keeps the sign and nears the view size without reaching it: in a view of 100, an
  // overshoot of 100 shows as (1 - 1 / 1.55) * 100, about 35. An empty view must leave here,
  // before the division.
  if (viewSize <= 0)
    return 0;
  return (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize *
         (overshoot < 0 ? -1.0f : 1.0f);
}

}  // namespace

Node& ScrollView::View() const {
  Node* view = viewport.Get();
  return view != nullptr ? *view : GetNode();
}

glm::vec2 ScrollView::LocalPoint(glm::vec2 canvasPoint) const {
  return glm::vec2(glm::inverse(View().WorldMatrix()) * glm::vec4(canvasPoint, 0, 1));
}

// Only two opposite corners are mapped, so the result holds only for a node that is not rotated
// against the view.
Rect ScrollView::InView(const Node& node) const {
  const Rect local = node.LocalRect();
  const glm::mat4 toView = glm::inverse(View().WorldMatrix()) * node.WorldMatrix();
  const glm::vec2 min(toView * glm::vec4(local.x, local.y, 0, 1));
  const glm::vec2 max(toView * glm::vec4(local.x + local.w, local.y + local.h, 0, 1));
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// Without content both rectangles are the view, so nothing overshoots.
void ScrollView::Bounds(Rect& view, Rect& contentBounds) const {
  view = View().LocalRect();
  const Node* c = content.Get();
  contentBounds = c != nullptr ? InView(*c) : view;
}

// Returns the correction to add, not the excess: with a view from 0 to 100 and content from -150
// to 50 on y, the top is 50 short and the result is +50. A locked axis gives 0.
glm::vec2 ScrollView::Overshoot(glm::vec2 contentDelta) const {
  Rect view, bounds;
  Bounds(view, bounds);
  bounds.x += contentDelta.x;
  bounds.y += contentDelta.y;
  glm::vec2 offset(0.0f);
  if (horizontal) {
    if (bounds.w <= view.w) {
      offset.x = view.x - bounds.x;
    } else if (bounds.x > view.x) {
      offset.x = view.x - bounds.x;
    } else if (bounds.x + bounds.w < view.x + view.w) {
      offset.x = view.x + view.w - (bounds.x + bounds.w);
    }
  }
  if (vertical) {
    const float viewTop = view.y + view.h, top = bounds.y + bounds.h;
    // Content that fits is pinned by its top, the high end of y, even when it lies wholly inside
    // the view.
    if (bounds.h <= view.h) {
      offset.y = viewTop - top;
    } else if (top < viewTop) {
      offset.y = viewTop - top;
    } else if (bounds.y > view.y) {
      offset.y = view.y - bounds.y;
    }
  }
  return offset;
}

void ScrollView::MoveContent(glm::vec2 anchoredPosition) {
  Node* c = content.Get();
  if (c == nullptr)
    return;
  const glm::vec2 current = c->AnchoredPosition();
  if (!horizontal)
    anchoredPosition.x = current.x;
  if (!vertical)
    anchoredPosition.y = current.y;
  // Listeners hear only of real moves; a call that changes nothing ends here.
  if (anchoredPosition == current)
    return;
  c->SetAnchoredPosition(anchoredPosition);
  onValueChanged.Invoke(NormalizedPosition());
}

// A view of 100 over content 300 wide that starts at -50 gives 50 / 200 = 0.25. An axis that fits
// reports the top-left value, 0 or 1, where Overshoot pins it. Content stretched past an edge
// gives values outside 0..1.
glm::vec2 ScrollView::NormalizedPosition() const {
  Rect view, bounds;
  Bounds(view, bounds);
  const float x = bounds.w > view.w ? (view.x - bounds.x) / (bounds.w - view.w) : 0;
  const float y = bounds.h > view.h ? (view.y - bounds.y) / (bounds.h - view.h) : 1;
  return {x, y};
}

// Solves NormalizedPosition for the content's place. The position is not clamped, and an axis on
// which the content fits stays put. The glide is stopped first, or it would carry the content away
// from the new place.
void ScrollView::SetNormalizedPosition(glm::vec2 position) {
  Node* c = content.Get();
  if (c == nullptr)
    return;
  Rect view, bounds;
  Bounds(view, bounds);
  glm::vec2 delta(0.0f);
  if (bounds.w > view.w)
    delta.x = view.x - position.x * (bounds.w - view.w) - bounds.x;
  if (bounds.h > view.h)
    delta.y = view.y - position.y * (bounds.h - view.h) - bounds.y;
  velocity_ = glm::vec2(0.0f);
  MoveContent(c->AnchoredPosition() + delta);
}

void ScrollView::OnBeginDrag(PointerEventData& event) {
  if (content.IsNone())
    return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  // From the press, so the content follows the finger across the drag threshold too.
  pointerStart_ = LocalPoint(event.pressPosition);
  contentStart_ = content->AnchoredPosition();
  // The first speed sample in LateUpdate then counts from the start of this drag, not from an
  // older position.
  previousPosition_ = contentStart_;
}

void ScrollView::OnDrag(PointerEventData& event) {
  if (!dragging_ || content.IsNone())
    return;
  // Worked out from the start points rather than the last position, so damping at an edge does not
  // build up over a long drag.
  glm::vec2 target = contentStart_ + (LocalPoint(event.position) - pointerStart_);
  // Overshoot expects a move from where the content is now, hence the subtraction.
  const glm::vec2 overshoot = Overshoot(target - content->AnchoredPosition());
  if (movementType == Movement::Clamped) {
    target += overshoot;
  } else if (movementType == Movement::Elastic) {
    Rect view, bounds;
    Bounds(view, bounds);
    if (overshoot.x != 0)
      target.x += overshoot.x - RubberBand(overshoot.x, view.w);
    // Adding the overshoot lands on the edge, and taking off the damped part goes past it again:
    // 50 past the edge of a 100 view shows as about 22.
    if (overshoot.y != 0)
      target.y += overshoot.y - RubberBand(overshoot.y, view.h);
  }
  MoveContent(target);
}

void ScrollView::OnEndDrag(PointerEventData& /*event*/) {
  // The speed is kept, so LateUpdate can glide on with it.
  dragging_ = false;
}

void ScrollView::ScrollBy(glm::vec2 delta) {
  Node* c = content.Get();
  if (c == nullptr)
    return;
  if (!horizontal)
    delta.x = 0;
  if (!vertical)
    delta.y = 0;
  if (movementType != Movement::Unrestricted)
    delta += Overshoot(delta);
  velocity_ = glm::vec2(0.0f);
  MoveContent(c->AnchoredPosition() + delta);
}

void ScrollView::OnScroll(glm::vec2 notches) {
  // Away from the user shows what lies above: the content moves down (y is up here).
  ScrollBy(-notches * scrollSensitivity);
}

void ScrollView::Reveal(const Node& target) {
  const Rect view = View().LocalRect();
  const Rect shown = InView(target);
  glm::vec2 delta(0.0f);
  // The top is tested before the bottom, so a target that sticks out at both ends gets its top
  // shown.
  if (shown.y + shown.h > view.y + view.h) {
    delta.y = view.y + view.h - (shown.y + shown.h);
  } else if (shown.y < view.y) {
    delta.y = view.y - shown.y;
  }
  if (shown.x < view.x) {
    delta.x = view.x - shown.x;
  } else if (shown.x + shown.w > view.x + view.w) {
    delta.x = view.x + view.w - (shown.x + shown.w);
  }
  if (delta != glm::vec2(0.0f))
    ScrollBy(delta);
}

void ScrollView::LateUpdate() {
  Node* c = content.Get();
  const float dt = Time::UnscaledDeltaTime();
  // The drag speed is divided by dt, so a frame without elapsed time has to leave here.
  if (c == nullptr || dt <= 0)
    return;
  const glm::vec2 position = c->AnchoredPosition();
  if (dragging_) {
    // The speed is a running blend: at 60 frames a second each frame brings in a sixth of the
    // newest sample. Holding the finger still before the release therefore lets the speed fade,
    // and no glide follows.
    if (inertia)
      velocity_ = glm::mix(velocity_, (position - previousPosition_) / dt, std::min(1.0f, dt * 10));
    previousPosition_ = position;
    return;
  }
  glm::vec2 target = position;
  const glm::vec2 overshoot = Overshoot(glm::vec2(0.0f));
  for (int axis = 0; axis < 2; ++axis) {
    if (overshoot[axis] != 0 && movementType == Movement::Elastic) {
      // Spring back: close most of the gap within a few elasticity periods, and snap at the end.
      const float step = overshoot[axis] * (1 - std::exp(-dt / std::max(elasticity, 0.01f) * 3));
      target[axis] += std::abs(overshoot[axis]) < 0.01f ? overshoot[axis] : step;
      velocity_[axis] = 0;
    } else if (inertia) {
      // The power of dt makes the slowdown the same at any frame rate: at 0.135 a speed of 1000 is
      // 135 after one second. Below 1 it is cut to 0, as decay alone would keep the glide
      // creeping.
      velocity_[axis] *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_[axis]) < 1)
        velocity_[axis] = 0;
      target[axis] += velocity_[axis] * dt;
    } else {
      velocity_[axis] = 0;
    }
  }
  if (movementType == Movement::Clamped) {
    // The glide step may have crossed an edge. The content is put back on it and only the axis
    // that hit loses its speed.
    const glm::vec2 fix = Overshoot(target - position);
    target += fix;
    for (int axis = 0; axis < 2; ++axis)
      velocity_[axis] = fix[axis] != 0 ? 0 : velocity_[axis];
  }
  MoveContent(target);
  // Gliding or springing back moves the content on its own: the loop must not sleep.
  if (App* app = App::Current(); app != nullptr && target != position)
    app->RequestFrame();
}

}  // namespace engine
