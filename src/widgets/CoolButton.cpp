/*
 * Runs a button's cool-down as a small state machine. A click calls CoolDown, which sets the flag
 * and locks the button; Update then counts cool_timer down, refreshes the mask and the text, and
 * at zero unlocks the button and refills the timer.
 */
#include "widgets/CoolButton.h"

#include <cstdio>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

void CoolButton::Start() {
  cool_timer = cool_down_time;
  if (engine::Button* button = GetNode().GetComponent<engine::Button>()) {
    // The callback holds a handle instead of a bare pointer and does nothing once the handle no
    // longer yields the component.
    button->onClick.Add([self = engine::Handle<CoolButton>(this)] {
      if (CoolButton* cool = self.Get())
        cool->CoolDown();
    });
  }
}

void CoolButton::CoolDown() {
  // The timer is not touched here, so a call during a running cool-down does not restart it.
  is_cool_down = true;
  SetButtonInteractable(false);
  RequestNextFrame();
}

void CoolButton::Update() {
  if (!is_cool_down)
    return;
  // The count goes down a step a frame, so every frame of the cool-down must run.
  RequestNextFrame();
  cool_timer -= engine::Time::FixedDeltaTime();
  if (engine::Image* mask = mask_image.Get())
    mask->SetFillAmount(cool_down_time > 0 ? cool_timer / cool_down_time : 0.0f);
  if (cool_timer <= 0) {
    ShowTime("");
    is_cool_down = false;
    // Refilled now because the next CoolDown starts from whatever value is left here.
    cool_timer = cool_down_time;
    SetButtonInteractable(true);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(cool_timer));
  ShowTime(text);
}

void CoolButton::RequestNextFrame() {
  if (engine::App* app = engine::App::Current())
    app->RequestFrame();
}

void CoolButton::SetButtonInteractable(bool interactable) {
  if (engine::Button* button = GetNode().GetComponent<engine::Button>())
    button->SetInteractable(interactable);
}

void CoolButton::ShowTime(const char* text) {
  engine::Image* mask = mask_image.Get();
  if (mask == nullptr)
    return;
  // The label is looked up from the mask's node, so without a mask no time is shown.
  if (engine::Label* label = mask->GetNode().GetComponentInChildren<engine::Label>(true))
    label->SetText(text);
}
