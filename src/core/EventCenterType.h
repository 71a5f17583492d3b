#pragma once

#include <string>

#include "core/EnumKeyComparer.h"

// Identifiers of the game's events on EventCenter. The values are fixed; the comment names the
// argument list that every listener of the identifier takes.
enum class EventCenterType : int {
  LoadSceneEnd = 0,       // none
  OnLoadingProgress = 1,  // float: load progress of the next scene
  E_DollarChanged = 2,    // float: amount just added to the dollar balance
  E_GoldChanged = 3,      // int: amount just added to the gold balance
  E_LevelChanged = 4,     // int: new level minus old level
  E_ScoreChanged = 5,     // int: new score minus old score
  E_ExpChanged = 6,       // no declared argument list; never raised
  E_EnergyChanged = 7,    // int
  E_MaxScoreChanged = 8,  // none
  E_GuideLevelEnd = 9,    // none
};

// The identifier's name, or its number for a value outside the enumeration.
std::string ToString(EventCenterType id);

// The key comparer of EventCenter.
using EventTypeComparer = EnumKeyComparer<EventCenterType>;
