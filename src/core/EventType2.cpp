/*
 * Gives the identifiers of the second bus a text form, with the decimal number as fallback.
 */
#include "core/EventType2.h"

std::string ToString(EventType2 id) {
  switch (id) {
    case EventType2::PlayerLevelUp:
      return "PlayerLevelUp";
    case EventType2::PetLevelUp:
      return "PetLevelUp";
    case EventType2::LoadSceneEnd:
      return "LoadSceneEnd";
  }
  return std::to_string(static_cast<int>(id));
}
