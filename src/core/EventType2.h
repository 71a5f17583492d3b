#pragma once

#include <string>

#include "core/EnumKeyComparer.h"

// Identifiers of the framework's second bus, EventCenter2. The values are fixed.
enum class EventType2 : int {
  PlayerLevelUp = 0,
  PetLevelUp = 1,
  LoadSceneEnd = 2,
};

// The identifier's name, or its number for a value outside the enumeration.
std::string ToString(EventType2 id);

// The key comparer of EventCenter2; works exactly like EventTypeComparer.
using EventTypeComparer2 = EnumKeyComparer<EventType2>;
