#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/EventList.h"

namespace engine {

// Turns the pointer and focus events of any node into handler lists. It takes every kind of
// pointer event, so a node with a listener stops each of them from reaching its parents.
class PointerListener : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public SelectHandler {
 public:
  // The node's listener, added when it has none.
  static PointerListener& Get(Node& node);

  EventList<PointerEventData&> onDown;
  EventList<PointerEventData&> onUp;
  EventList<PointerEventData&> onClick;
  EventList<PointerEventData&> onEnter;
  EventList<PointerEventData&> onExit;
  EventList<PointerEventData&> onBeginDrag;
  EventList<PointerEventData&> onDrag;
  EventList<PointerEventData&> onEndDrag;
  EventList<> onSelect;
  EventList<> onUpdateSelected;
  EventList<> onDeselect;

  void OnPointerDown(PointerEventData& event) override { onDown.Invoke(event); }
  void OnPointerUp(PointerEventData& event) override { onUp.Invoke(event); }
  void OnPointerClick(PointerEventData& event) override { onClick.Invoke(event); }
  void OnPointerEnter(PointerEventData& event) override { onEnter.Invoke(event); }
  void OnPointerExit(PointerEventData& event) override { onExit.Invoke(event); }
  void OnBeginDrag(PointerEventData& event) override { onBeginDrag.Invoke(event); }
  void OnDrag(PointerEventData& event) override { onDrag.Invoke(event); }
  void OnEndDrag(PointerEventData& event) override { onEndDrag.Invoke(event); }
  void OnSelect() override { onSelect.Invoke(); }
  void OnUpdateSelected() override { onUpdateSelected.Invoke(); }
  void OnDeselect() override { onDeselect.Invoke(); }
  // The keyboard focus visits it while it has click handlers.
  bool IsTappable() const override { return IsActiveAndEnabled() && onClick.Count() > 0; }
};

}  // namespace engine
