#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/DrawList.h"

namespace engine {

class World;

// Routes input to the widgets of a world.
// Pointers: each event goes to the front-most hit-test target (canvas groups in draw order; a
// group fader with hit testing off lets it through), then up the parents to the first node
// whose live components handle it. Down goes to the first down handler (else click handler);
// a release clicks when the click handler under it is the node that took the press; a press
// that moves past the drag threshold begins a drag on the first drag handler, and cancels the
// click when that is not the press target. Enter and exit follow the pointer.
// Keyboard: the arrows move a focus over the tappable widgets that a tap at their centre would
// reach (the first press focuses the top-left one), Enter and Space tap the focused widget,
// Escape taps the front-most reachable close control; while an input field is edited, keys
// and typed text go to it instead. A pointer press drops the focus.
// Handlers may destroy nodes with World::Destroy, not DestroyImmediate.
class EventSystem {
 public:
  // Movement (design units) after which a press becomes a drag.
  static constexpr float kDragThreshold = 8.0f;
  // Presses of one target closer than this (seconds) count up the click count.
  static constexpr double kMultiClickTime = 0.3;
  // The pointer id of taps made by the keyboard.
  static constexpr int kKeyboardPointer = -1;

  explicit EventSystem(World& world);

  // Drains the input queue: pointer events, typed text and keys, in that order.
  void Process();
  // One pointer event (origin top-left, y down), routed at once.
  void HandlePointer(const PointerEvent& event);
  void HandleKey(Key key);

  // The node of the front-most hit-test target at a design-canvas point (y up), or nullptr.
  Node* HitNode(glm::vec2 point);
  Node* FocusedNode() const { return focus_.Get(); }
  // The widget the first arrow press focuses while nothing is focused, when a tap can reach it;
  // without one (the default) the focus starts at the top-left widget.
  void SetFirstFocus(Node* node) { firstFocus_ = node; }
  // The focused widget's rectangle (y up), shown as the visible focus.
  std::optional<Rect> FocusRect() const;

 private:
  struct Pointer {
    PointerEventData data;
    Handle<Node> lastPress;
    bool down = false;
    bool seen = false;
  };
  struct Candidate {
    Node* node = nullptr;
    glm::vec2 centre{0.0f};
    int drawIndex = 0;
  };

  void Press(Pointer& pointer, Node* hit);
  void Release(Pointer& pointer, Node* hit);
  void Drag(Pointer& pointer);
  void UpdateHover(Pointer& pointer, Node* hit);
  // Click handlers a tap at their centre reaches (close controls only, when asked).
  std::vector<Candidate> Candidates(bool closeControls);
  // The draw index a tap at the node's centre hits when it reaches the node's click handler.
  std::optional<int> Reach(Node& node);
  void MoveFocus(glm::vec2 direction);
  void SetFocus(Node* node);
  void Tap(glm::vec2 canvasPoint);

  World& world_;
  DrawList list_;
  std::map<int, Pointer> pointers_;
  Handle<Node> focus_;
  Handle<Node> firstFocus_;
};

}  // namespace engine
