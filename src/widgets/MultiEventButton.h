#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/object/EventList.h"
#include "engine/ui/Button.h"

// A button that tells a single click from a double click and reports press and release.
// A first click opens a window of m_doubleClickInterval seconds; a second click inside it is one
// double click and no click; when the window runs out, the first click is delivered as an
// ordinary click, late by the window's length.
class MultiEventButton : public engine::Button {
 public:
  float m_doubleClickInterval = 0.25f;

  engine::EventList<>& onDown() { return m_OnDown; }
  engine::EventList<>& onUp() { return m_OnUp; }
  engine::EventList<>& OnDoubleClick() { return m_OnDoubleClick; }
  // Whether a first click waits for its window to run out.
  bool IsPending() const { return m_curTime > 0; }

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  void Update() override;

 private:
  bool Reports() const { return IsActiveAndEnabled() && IsInteractable(); }

  engine::EventList<> m_OnDown;
  engine::EventList<> m_OnUp;
  engine::EventList<> m_OnDoubleClick;
  float m_curTime = 0;
  engine::PointerEventData tmpEvent;
};
