#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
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
// Keyboard: the focus visits the tappable widgets and the sliders that a tap at their centre would
// reach. Tab and BackTab cycle it in reading order (rows from the top, each from the left), a
// focus group (FocusGroup) counting as one stop at its first target; an arrow moves it to the
// nearest such widget in its direction, within the group while it is in one, except that Left
// and Right change a focused slider; Enter and Space tap the focused widget. While nothing is
// focused the first key, Enter and Space too, only shows the focus: on the first-focus widget,
// else the top-left one (the last one for BackTab); but Enter then goes to the submit handler of
// the front-most window that takes taps (the root of its canvas group, or a parent of it) when it
// has one. Escape goes to that window's cancel handler.
// In a scrolled list (FocusScroller) the arrows reach its rows out of view too, and the focused
// row is scrolled into view. While an input field is edited, keys and typed text go to it
// instead; typed text while none is edited goes to the shortcut handler. A pointer press drops
// the focus. A wheel or touchpad scroll goes to the first scroll handler up from the node under
// the pointer.
// Handlers may destroy nodes; the handler's own node goes at the end of the frame.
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
  // Moves the keyboard focus to `node` when the focus may visit it now (a tap at its centre
  // reaches it); false, and the focus unchanged, otherwise.
  bool Focus(Node* node);
  // The widget the first key focuses while nothing is focused, when a tap can reach it; without
  // one (the default) the focus starts at the top-left stop (the last one for BackTab).
  void SetFirstFocus(Node* node) { firstFocus_ = node; }
  // The focused widget's rectangle (y up), shown as the visible focus.
  std::optional<Rect> FocusRect() const;
  // Receives what is typed while no input field is edited (a letter or digit key); none by
  // default.
  void SetShortcutHandler(std::function<void(const std::string&)> handler) {
    shortcut_ = std::move(handler);
  }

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
  // The widgets the focus may visit now, in draw order.
  std::vector<Candidate> Candidates();
  // The draw index a tap at the node's centre hits when it reaches the node as a focus target.
  std::optional<int> Reach(Node& node);
  void MoveFocus(glm::vec2 direction);
  // Through the scrolled list that holds `from`, its hidden rows included; false when the list
  // has no target that way (or `from` is in none).
  bool MoveInList(Node& from, glm::vec2 direction);
  void CycleFocus(int step);
  // Left or Right: to the focused slider when there is one, else a focus move.
  void Sideways(int step);
  // The root of the front-most window that takes taps, or nullptr.
  Node* FrontWindow();
  void SetFocus(Node* node);
  void Tap(glm::vec2 canvasPoint);

  World& world_;
  DrawList list_;
  std::map<int, Pointer> pointers_;
  Handle<Node> focus_;
  Handle<Node> firstFocus_;
  std::function<void(const std::string&)> shortcut_;
};

}  // namespace engine
