#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Image.h"

// A cool-down on the button of its node: a click makes the button non-interactable for
// cool_down_time seconds, counted in fixed steps (one a frame, whatever the frame rate), while
// mask_image fills down and its label shows the seconds left ("2.4s").
class CoolButton : public engine::Component {
 public:
  float cool_down_time = 0;
  float cool_timer = 0;
  bool is_cool_down = false;
  engine::Handle<engine::Image> mask_image;

  void CoolDown();

  void Start() override;
  void Update() override;

 private:
  void RequestNextFrame();
  void SetButtonInteractable(bool interactable);
  void ShowTime(const char* text);
};
