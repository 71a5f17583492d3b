#pragma once

#include <functional>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"

// Turns the pointer and selection events of a node into plain callbacks that get the node.
// Each callback may be empty. As a drag target it takes the node's drags from its parents.
class UGUIEventListener : public engine::Component,
                          public engine::PointerClickHandler,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::PointerEnterHandler,
                          public engine::PointerExitHandler,
                          public engine::DragHandler,
                          public engine::EndDragHandler,
                          public engine::SelectHandler {
 public:
  using VoidDelegate = std::function<void(engine::Node&)>;

  // The listener on `go`, added when the node has none.
  static UGUIEventListener& Get(engine::Node& go);

  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onDrag;
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;
  VoidDelegate onEndDrag;

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  void OnPointerEnter(engine::PointerEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;
  void OnSelect() override;
  void OnUpdateSelected() override;
  // The keyboard focus visits it while a click callback is set.
  bool IsTappable() const override { return IsActiveAndEnabled() && onClick != nullptr; }

 private:
  // On a copy, so a callback may replace itself.
  void Call(const VoidDelegate& callback);
};
