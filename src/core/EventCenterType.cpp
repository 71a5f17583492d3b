/*
 * Turns an event identifier into the text that log and exception messages show.
 */
#include "core/EventCenterType.h"

std::string ToString(EventCenterType id) {
  // Without a default case, compilers that check enum switches can warn about an enumerator that
  // has no name here.
  switch (id) {
    case EventCenterType::LoadSceneEnd:
      return "LoadSceneEnd";
    case EventCenterType::OnLoadingProgress:
      return "OnLoadingProgress";
    case EventCenterType::E_DollarChanged:
      return "E_DollarChanged";
    case EventCenterType::E_GoldChanged:
      return "E_GoldChanged";
    case EventCenterType::E_LevelChanged:
      return "E_LevelChanged";
    case EventCenterType::E_ScoreChanged:
      return "E_ScoreChanged";
    case EventCenterType::E_ExpChanged:
      return "E_ExpChanged";
    case EventCenterType::E_EnergyChanged:
      return "E_EnergyChanged";
    case EventCenterType::E_MaxScoreChanged:
      return "E_MaxScoreChanged";
    case EventCenterType::E_GuideLevelEnd:
      return "E_GuideLevelEnd";
  }
  // Reached only by a value without a case; 42 cast to the enumeration gives "42".
  return std::to_string(static_cast<int>(id));
}
