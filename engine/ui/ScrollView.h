#pragma once

#include <glm/glm.hpp>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/EventList.h"

namespace engine {

// Drags its content (a child of the viewport, unrotated) inside the viewport. Clamped keeps the
// content over the view; Elastic lets it overshoot and springs it back; with inertia a released
// drag glides on and slows down. The mouse wheel and the touchpad scroll it too (never past its
// ends), and the keyboard focus moves through its rows, each scrolled into view as it is reached.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler,
                   public FocusScroller {
 public:
  enum class Movement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<Node> content;
  // The node whose rectangle is the view; the scroll view's own node when none.
  Handle<Node> viewport;
  bool horizontal = true;
  bool vertical = true;
  Movement movementType = Movement::Elastic;
  // Seconds-scale of the spring back.
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the glide speed left after one second.
  float decelerationRate = 0.135f;
  // Design units one wheel notch scrolls.
  float scrollSensitivity = 60;
  EventList<glm::vec2> onValueChanged;

  // 0..1 on each axis: (0, 0) shows the content's bottom-left, (0, 1) its top-left.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  glm::vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }

  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnScroll(glm::vec2 notches) override;
  Node* ScrolledContent() const override { return content.Get(); }
  void Reveal(const Node& target) override;
  void LateUpdate() override;

 private:
  Node& View() const;
  // Content and view bounds in the view's local units.
  void Bounds(Rect& view, Rect& contentBounds) const;
  // A node's rectangle in the view's local units.
  Rect InView(const Node& node) const;
  // Moves the content by `delta`, no further than its ends allow unless Unrestricted.
  void ScrollBy(glm::vec2 delta);
  // How far the content must move so that it covers the view (or sits at its top-left).
  glm::vec2 Overshoot(glm::vec2 contentDelta) const;
  void MoveContent(glm::vec2 anchoredPosition);
  glm::vec2 LocalPoint(glm::vec2 canvasPoint) const;

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  glm::vec2 velocity_{0.0f};
};

}  // namespace engine
