#pragma once

#include <vector>

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/object/EventList.h"
#include "engine/object/Object.h"
#include "engine/ui/ScrollView.h"

// On a node inside scroll views: passes its drags on to them, and cancels the pending click of
// a press once the finger really moves.
class EventTransmitter : public engine::Component,
                         public engine::BeginDragHandler,
                         public engine::DragHandler,
                         public engine::EndDragHandler {
 public:
  using UIEventDelegate = engine::EventList<engine::PointerEventData&>;

  std::vector<engine::Handle<engine::ScrollView>> scrolls;
  UIEventDelegate onDrag;
  UIEventDelegate onBeginDrag;
  UIEventDelegate onEndDrag;

  // Handlers accumulate; a scroll view that is gone by the time of a drag is skipped.
  void AddDragEvent(engine::ScrollView& sr);
  void AddBeginDragEvent(engine::ScrollView& sr);
  void AddEndDragEvent(engine::ScrollView& sr);
  void ClearEvent();

  void OnCreate() override;
  void OnBeginDrag(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;
};
