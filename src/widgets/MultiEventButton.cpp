/*
 * Holds a first click in tmpEvent while Update counts m_curTime down, then delivers it unless a
 * second click came first. A positive m_curTime marks a waiting click.
 */
#include "widgets/MultiEventButton.h"

#include "engine/loop/App.h"
#include "engine/loop/Time.h"

void MultiEventButton::OnPointerClick(engine::PointerEventData& event) {
  if (m_curTime <= 0) {
    // Copied because Update uses the event after this call has returned.
    tmpEvent = event;
    m_curTime = m_doubleClickInterval;
    return;
  }
  // Cleared so that Update does not deliver the first click too.
  m_curTime = 0;
  if (Reports())
    m_OnDoubleClick.Invoke();
}

void MultiEventButton::OnPointerDown(engine::PointerEventData& event) {
  Button::OnPointerDown(event);
  if (Reports())
    m_OnDown.Invoke();
}

void MultiEventButton::OnPointerUp(engine::PointerEventData& event) {
  Button::OnPointerUp(event);
  if (Reports())
    m_OnUp.Invoke();
}

void MultiEventButton::Update() {
  if (m_curTime <= 0)
    return;
  m_curTime -= engine::Time::DeltaTime();
  if (m_curTime <= 0) {
    Button::OnPointerClick(tmpEvent);
  } else if (engine::App* app = engine::App::Current()) {
    // The single click is held back until the double-click window closes.
    app->RequestFrameAfterGameTime(m_curTime);
  }
}
