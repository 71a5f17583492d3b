#pragma once

#include <glm/glm.hpp>

#include "engine/object/Node.h"

namespace engine {

// What a pointer handler learns of a pointer: positions in design-canvas units with y up (the
// engine's own orientation). One record lives per pointer, from press to release.
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  // Movement since the previous event of this pointer.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  // The node under the pointer whose handlers got enter, the one that took the press (down or
  // click handler), the front-most node hit at the press, and the one being dragged.
  Handle<Node> pointerEnter;
  Handle<Node> pointerPress;
  Handle<Node> rawPointerPress;
  Handle<Node> pointerDrag;
  // A release on the press target clicks only while this holds; a drag handler may clear it.
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = -1;
};

// A component takes a pointer event by also deriving from its handler interface. The event
// system gives each event to the first node, from the front-most hit node up through its
// parents, with a live component that handles it.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
  // Whether the keyboard focus may visit this widget (an interactable button, for instance).
  virtual bool IsTappable() const { return false; }
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
// The drag target of a press is the first node with a DragHandler; the handlers of all three
// kinds on that node get the drag once the pointer has moved past the drag threshold.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};
// A wheel or touchpad scroll over the node (see PointerEvent::scroll), given to the first node
// up from the one under the pointer that handles it.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(glm::vec2 notches) = 0;
};
// A widget the keyboard works along an axis (a slider): while it holds the focus, Left and Right
// go to it instead of moving the focus.
class KeyMoveHandler {
 public:
  virtual ~KeyMoveHandler() = default;
  // Whether the focus may visit it now.
  virtual bool IsKeyMovable() const = 0;
  // One step to the left (-1) or to the right (+1).
  virtual void OnKeyMove(int step) = 0;
};
// Escape, given to the root of the front-most window that takes taps.
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual void OnCancel() = 0;
};
// Enter while no widget holds the focus, given to the root of the front-most window that takes
// taps (a question's default answer).
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit() = 0;
};
// A scrolled list. The arrows move the keyboard focus through the focus targets under its
// content even where they are scrolled out of view, and a target under it that takes the focus
// is scrolled into view.
class FocusScroller {
 public:
  virtual ~FocusScroller() = default;
  // The node whose descendants scroll; nullptr for none.
  virtual Node* ScrolledContent() const = 0;
  // Scrolls as little as brings `target`, a descendant of the content, fully into view.
  virtual void Reveal(const Node& target) = 0;
};
// Focus targets under one node that the keyboard treats as one widget, a grid (a board of tiles):
// Tab and BackTab stop at it once, the arrows move only between its targets and stop at its
// edges.
class FocusGroup {
 public:
  virtual ~FocusGroup() = default;
  // Where Tab, BackTab and a first key enter it: a focus target under the group's node. One that
  // cannot take the focus now (or none) enters at its first target in reading order.
  virtual Node* EntryTarget() = 0;
};
// The keyboard focus arriving at, staying on (once a frame) and leaving a widget.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnUpdateSelected() {}
  virtual void OnDeselect() {}
};

}  // namespace engine
