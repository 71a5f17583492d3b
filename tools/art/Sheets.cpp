#include "Sheet.h"

const std::map<std::string, std::vector<SpriteArt>>& Sheets() {
  static const std::map<std::string, std::vector<SpriteArt>> sheets = {
      {"MainAtlas", MainAtlasSprites()},
      {"Slots", SlotsAtlasSprites()},
      {"Effects", EffectsAtlasSprites()},
  };
  return sheets;
}
