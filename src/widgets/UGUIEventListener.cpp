/*
 * Forwards pointer and selection events to optional callbacks, passing each the listener's node.
 * Every handler goes through Call, and the event data is dropped on the way.
 */
#include "widgets/UGUIEventListener.h"

UGUIEventListener& UGUIEventListener::Get(engine::Node& go) {
  if (UGUIEventListener* listener = go.GetComponent<UGUIEventListener>())
    return *listener;
  return *go.AddComponent<UGUIEventListener>();
}

void UGUIEventListener::Call(const VoidDelegate& callback) {
  // Assigning to a std::function while it runs would destroy the code being executed, so the local
  // copy is what runs. The test skips an empty callback, whose call would throw.
  if (VoidDelegate copy = callback)
    copy(GetNode());
}

void UGUIEventListener::OnPointerClick(engine::PointerEventData& /*event*/) {
  Call(onClick);
}
void UGUIEventListener::OnPointerDown(engine::PointerEventData& /*event*/) {
  Call(onDown);
}
void UGUIEventListener::OnPointerUp(engine::PointerEventData& /*event*/) {
  Call(onUp);
}
void UGUIEventListener::OnPointerEnter(engine::PointerEventData& /*event*/) {
  Call(onEnter);
}
void UGUIEventListener::OnPointerExit(engine::PointerEventData& /*event*/) {
  Call(onExit);
}
void UGUIEventListener::OnDrag(engine::PointerEventData& /*event*/) {
  Call(onDrag);
}
void UGUIEventListener::OnEndDrag(engine::PointerEventData& /*event*/) {
  Call(onEndDrag);
}
void UGUIEventListener::OnSelect() {
  Call(onSelect);
}
void UGUIEventListener::OnUpdateSelected() {
  Call(onUpdateSelect);
}
