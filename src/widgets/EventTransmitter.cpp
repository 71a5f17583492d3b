/*
 * Passes this node's drag events on to the scroll views in scrolls. OnCreate subscribes each view
 * that still exists to the three event lists, and the pointer callbacks then invoke the matching
 * list.
 */
#include "widgets/EventTransmitter.h"

#include <glm/glm.hpp>

namespace {

// A movement of at most this many screen units per event still counts as a tap.
constexpr double kClickSlop = 0.2;

template <void (engine::ScrollView::*Handle)(engine::PointerEventData&)>
auto Forward(engine::ScrollView& sr) {
  // The closure holds a handle because the event list can outlive the view, and a captured
  // reference would then dangle.
  return [scroll = engine::Handle<engine::ScrollView>(&sr)](engine::PointerEventData& event) {
    if (engine::ScrollView* target = scroll.Get())
      (target->*Handle)(event);
  };
}

}  // namespace

void EventTransmitter::AddDragEvent(engine::ScrollView& sr) {
  onDrag.Add(Forward<&engine::ScrollView::OnDrag>(sr));
}

void EventTransmitter::AddBeginDragEvent(engine::ScrollView& sr) {
  onBeginDrag.Add(Forward<&engine::ScrollView::OnBeginDrag>(sr));
}

void EventTransmitter::AddEndDragEvent(engine::ScrollView& sr) {
  onEndDrag.Add(Forward<&engine::ScrollView::OnEndDrag>(sr));
}

void EventTransmitter::ClearEvent() {
  onDrag.RemoveAll();
  onBeginDrag.RemoveAll();
  onEndDrag.RemoveAll();
}

void EventTransmitter::OnCreate() {
  for (const engine::Handle<engine::ScrollView>& handle : scrolls) {
    if (engine::ScrollView* sr = handle.Get()) {
      AddDragEvent(*sr);
      AddBeginDragEvent(*sr);
      AddEndDragEvent(*sr);
    }
  }
}

void EventTransmitter::OnBeginDrag(engine::PointerEventData& event) {
  onBeginDrag.Invoke(event);
}

void EventTransmitter::OnDrag(engine::PointerEventData& event) {
  const glm::dvec2 delta(event.delta);
  // The length is that of one event, not of the whole drag: (0.1, 0.1) is about 0.14 and keeps the
  // click, (0.2, 0.1) is about 0.22 and cancels it.
  if (event.eligibleForClick && glm::length(delta) > kClickSlop)
    event.eligibleForClick = false;
  onDrag.Invoke(event);
}

void EventTransmitter::OnEndDrag(engine::PointerEventData& event) {
  onEndDrag.Invoke(event);
  // Set after the handlers have run, so they still see the flag as the drag left it.
  event.eligibleForClick = true;
}
