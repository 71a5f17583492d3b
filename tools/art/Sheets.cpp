/*
 * Builds the table of atlases once, on first use; only MainAtlas has a rule over its sprites.
 */
#include "Sheet.h"

#include "Palette.h"

const std::map<std::string, Sheet>& Sheets() {
  static const std::map<std::string, Sheet> sheets = {
      {"MainAtlas", {MainAtlasSprites(), [] { return CheckFacesApart(TileFaces()); }}},
      {"Slots", {SlotsAtlasSprites(), {}}},
      {"Effects", {EffectsAtlasSprites(), {}}},
  };
  return sheets;
}
