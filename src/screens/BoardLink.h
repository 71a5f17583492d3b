#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

// What the HUD hands a skill's window when it opens it: the board screen as that window works
// on it (an interface I), valid while `owner` lives.
template <class I>
struct BoardLink {
  engine::Handle<engine::Component> owner;
  I* board = nullptr;

  I* Get() const { return owner ? board : nullptr; }
};
