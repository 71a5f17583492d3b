#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/object/EventList.h"
#include "engine/ui/Button.h"

// A button that also reports press and release.
class VantorButton : public engine::Button {
 public:
  engine::EventList<> OnDown;
  engine::EventList<> OnRelease;

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
};
