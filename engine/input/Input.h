#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A pointer event in design-canvas units, origin top-left, y down (as the automation script and
// the window give them). Scroll is a turn of the mouse wheel or a touchpad swipe where the
// pointer is: `scroll` in wheel notches, +y away from the user, +x to the right; a touchpad
// gives fractions of one.
struct PointerEvent {
  enum class Type { Down, Move, Up, Scroll };
  Type type = Type::Down;
  glm::vec2 position{0.0f};
  int pointerId = 0;
  glm::vec2 scroll{0.0f};
};

// A key of the desktop keyboard focus: Tab and BackTab (Shift+Tab) cycle the focus, arrows move
// it (Left and Right change a focused slider), Enter/Space tap, Escape goes to the top window;
// Backspace edits the input field being typed into; Fullscreen (F11, Alt+Enter) switches the
// window between full screen and its own size.
enum class Key { Left, Right, Up, Down, Enter, Space, Escape, Backspace, Tab, BackTab, Fullscreen };

// Pointer events, keys and text waiting for the running app's next input phase. The window,
// touch and the automation script's taps all arrive here, so they take the same path to the
// widgets. Each app has its own queues: they begin empty and end with it.
class Input {
 public:
  static void Push(const PointerEvent& event);
  static std::vector<PointerEvent> TakeQueued();
  static void PushKey(Key key);
  static std::vector<Key> TakeQueuedKeys();
  // Typed text (UTF-8) for the input field being edited.
  static void PushText(std::string text);
  static std::vector<std::string> TakeQueuedText();
};

}  // namespace engine
