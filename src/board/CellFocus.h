#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"

// Shows the board's keyboard highlight over its node while the keyboard focus is on it (a tile,
// or the guide finger's button over its cell).
class CellFocus : public engine::Component, public engine::SelectHandler {
 public:
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
};
