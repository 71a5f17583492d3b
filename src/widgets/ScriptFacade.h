#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Component;
class Node;
}  // namespace engine

// The widget operations windows bind their templates with. A target is a node or any component
// on one (a window included); it resolves to its node. Nothing here fails: a target or path that
// cannot be resolved makes the operation do nothing, or return nothing.
class ScriptFacade {
 public:
  using Action = std::function<void()>;

  // The node at `path` under the target, given the active flag; nullptr (no flag changed) when
  // there is none.
  static engine::Node* GetChild(engine::Node* target, std::string_view path, bool active);
  static engine::Node* GetChild(engine::Component* target, std::string_view path, bool active);
  // The component of the named kind (or derived from it) on the node at `path`.
  static engine::Component* GetChildComponent(engine::Node* trans, std::string_view path,
                                              std::string_view kindName);
  // Puts `text` into the label on the node at `path` ("" for the target itself); the label is
  // enabled exactly when the text is not empty.
  static void SetText(engine::Node* target, std::string_view path, const std::string& text);
  static void SetText(engine::Component* target, std::string_view path, const std::string& text);
  // Makes `action` the one click handler of the button (the target itself when it is a button,
  // else the button on its node): binding twice keeps only the last action.
  static void AddButtonListener(engine::Component* target, Action action);
  static void AddButtonListener(engine::Node* target, Action action);
  // As above on the node at `path` ("" for the target itself), which gets a button if it has
  // none.
  static void AddButtonListener(engine::Node* target, std::string_view path, Action action);
  static void AddButtonListener(engine::Component* target, std::string_view path, Action action);
  // Strips the click handlers of a button (and the double clicks of a multi-event button, whose
  // press and release handlers stay), the value-changed handlers of a toggle, slider or scroll
  // view, and the click, down, up and drag callbacks of the node's pointer-event listener.
  static void ReleaseListener(engine::Component* target);
  static void ReleaseListener(engine::Node* target);

 private:
  static void ReleaseButton(engine::Button& button);
};
