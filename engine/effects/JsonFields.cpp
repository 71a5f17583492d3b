/*
 * Checks template objects against a list of known keys, so a misspelt key is reported instead of
 * ignored; an empty object passes.
 */
#include "engine/effects/JsonFields.h"

#include <algorithm>

namespace engine {

std::string CheckKeys(const nlohmann::json& doc, std::initializer_list<std::string_view> known) {
  if (!doc.is_object())
    return "expects an object";
  for (const auto& [key, value] : doc.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end())
      return "unknown key \"" + key + "\"";
  }
  return {};
}

}  // namespace engine
