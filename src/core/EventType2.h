#pragma once

#include <cstddef>
#include <string>

// Identifiers of the framework's second bus, EventCenter2. The values are fixed.
enum class EventType2 : int {
  PlayerLevelUp = 0,
  PetLevelUp = 1,
  LoadSceneEnd = 2,
};

// The identifier's name, or its number for a value outside the enumeration.
std::string ToString(EventType2 id);

// Keys of EventCenter2 compare and hash as their integer value, like EventTypeComparer.
struct EventTypeComparer2 {
  bool operator()(EventType2 x, EventType2 y) const {
    return static_cast<int>(x) == static_cast<int>(y);
  }
  std::size_t operator()(EventType2 id) const {
    return static_cast<std::size_t>(static_cast<int>(id));
  }
};
