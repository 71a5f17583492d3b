/*
 * Finds nodes, labels and buttons from a node or component, mostly with a path, and sets or clears
 * their handlers. The component overloads of GetChild, SetText and the path form of
 * AddButtonListener resolve to the node and continue in the node overload. A null target or a path
 * that finds nothing yields null or leaves everything unchanged. Adding a button listener replaces
 * the earlier ones.
 */
#include "widgets/ScriptFacade.h"

#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "widgets/MultiEventButton.h"
#include "widgets/UGUIEventListener.h"

namespace {

// Lets null through, so the component overloads leave the null check to the node overloads.
engine::Node* Resolve(engine::Component* target) {
  return target != nullptr ? &target->GetNode() : nullptr;
}

// The node at `path` under `node`; the node itself for an empty path.
engine::Node* At(engine::Node* node, std::string_view path) {
  if (node == nullptr)
    return nullptr;
  return path.empty() ? node : node->Find(path);
}

void ClearListener(engine::Node& node) {
  // Empties the callbacks but leaves the listener component on the node.
  if (UGUIEventListener* listener = node.GetComponent<UGUIEventListener>()) {
    listener->onClick = nullptr;
    listener->onDown = nullptr;
    listener->onUp = nullptr;
    listener->onDrag = nullptr;
  }
}

}  // namespace

engine::Node* ScriptFacade::GetChild(engine::Node* target, std::string_view path, bool active) {
  if (target == nullptr)
    return nullptr;
  // The path goes straight to Find, without the rule At has for an empty path.
  engine::Node* child = target->Find(path);
  // The child is shown or hidden as part of the lookup, and is returned even when made inactive.
  if (child != nullptr)
    child->SetActive(active);
  return child;
}

engine::Node* ScriptFacade::GetChild(engine::Component* target, std::string_view path,
                                     bool active) {
  return GetChild(Resolve(target), path, active);
}

engine::Component* ScriptFacade::GetChildComponent(engine::Node* trans, std::string_view path,
                                                   std::string_view kindName) {
  engine::Node* node = trans != nullptr ? trans->Find(path) : nullptr;
  if (node == nullptr)
    return nullptr;
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  for (size_t i = 0; i < node->ComponentCount(); ++i) {
    engine::Component* component = node->ComponentAt(i);
    // An exact kind name matches, and so does a kind the registry counts as kindName; the first
    // match in component order wins.
    if (component->KindName() == kindName || registry.IsKindOf(*component, kindName))
      return component;
  }
  return nullptr;
}

void ScriptFacade::SetText(engine::Node* target, std::string_view path, const std::string& text) {
  engine::Node* node = At(target, path);
  engine::Label* label = node != nullptr ? node->GetComponent<engine::Label>() : nullptr;
  if (label == nullptr)
    return;
  // Empty text switches the label off, and the next text that is not empty switches it on again,
  // even if other code had disabled it.
  label->SetEnabled(!text.empty());
  label->SetText(text);
}

void ScriptFacade::SetText(engine::Component* target, std::string_view path,
                           const std::string& text) {
  SetText(Resolve(target), path, text);
}

void ScriptFacade::AddButtonListener(engine::Component* target, Action action) {
  // The target may be the button itself or another component on the button's node.
  auto* button = dynamic_cast<engine::Button*>(target);
  if (button == nullptr && target != nullptr)
    button = target->GetNode().GetComponent<engine::Button>();
  if (button == nullptr)
    return;
  // Removes every click handler on the button, including those added by other code.
  button->onClick.RemoveAll();
  button->onClick.Add([action = std::move(action)] {
    // An empty action is accepted: the old handlers are gone and a click does nothing here.
    if (action)
      action();
  });
}

void ScriptFacade::AddButtonListener(engine::Node* target, Action action) {
  // A node without a button passes null on, which the component overload ignores; no button is
  // created here.
  if (target != nullptr)
    AddButtonListener(target->GetComponent<engine::Button>(), std::move(action));
}

void ScriptFacade::AddButtonListener(engine::Node* target, std::string_view path, Action action) {
  engine::Node* node = At(target, path);
  if (node == nullptr)
    return;
  engine::Button* button = node->GetComponent<engine::Button>();
  // With a path, a node that has no button is given one, so that it becomes clickable.
  if (button == nullptr)
    button = node->AddComponent<engine::Button>();
  AddButtonListener(button, std::move(action));
}

void ScriptFacade::AddButtonListener(engine::Component* target, std::string_view path,
                                     Action action) {
  AddButtonListener(Resolve(target), path, std::move(action));
}

// Clears the click handlers together with the callbacks of a UGUIEventListener on the same node,
// and the double-click handlers if the button has them.
void ScriptFacade::ReleaseButton(engine::Button& button) {
  button.onClick.RemoveAll();
  ClearListener(button.GetNode());
  if (auto* multi = dynamic_cast<MultiEventButton*>(&button)) {
    multi->OnDoubleClick().RemoveAll();
    multi->onClick.RemoveAll();
  }
}

void ScriptFacade::ReleaseListener(engine::Component* target) {
  if (target == nullptr)
    return;
  // The first matching type decides what is cleared, and a MultiEventButton counts as a Button.
  // Other components are left alone.
  if (auto* button = dynamic_cast<engine::Button*>(target)) {
    ReleaseButton(*button);
  } else if (auto* toggle = dynamic_cast<engine::Toggle*>(target)) {
    toggle->onValueChanged.RemoveAll();
  } else if (auto* slider = dynamic_cast<engine::Slider*>(target)) {
    slider->onValueChanged.RemoveAll();
  } else if (auto* scroll = dynamic_cast<engine::ScrollView*>(target)) {
    scroll->onValueChanged.RemoveAll();
  }
}

void ScriptFacade::ReleaseListener(engine::Node* target) {
  if (target == nullptr)
    return;
  // ReleaseButton clears the node's listener too, so both branches empty it. Toggles, sliders and
  // scroll views are released only through the component overload.
  if (engine::Button* button = target->GetComponent<engine::Button>())
    ReleaseButton(*button);
  else
    ClearListener(*target);
}
