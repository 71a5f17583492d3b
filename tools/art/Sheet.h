#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Typeface.h"

// One sprite of an atlas: its size, nine-slice borders (left, bottom, right, top; all zero for
// none) and how it is painted. A painter returns an error text when its art breaks a rule of
// the look (a number too faint on its tile), empty otherwise.
struct SpriteArt {
  std::string name;
  int width = 0;
  int height = 0;
  glm::ivec4 border{0};
  std::function<std::string(Canvas&, Typeface&)> paint;
};

// An atlas: its sprites, and a rule over all of them checked before any is drawn (an error text,
// empty when it holds; no function for no rule).
struct Sheet {
  std::vector<SpriteArt> sprites;
  std::function<std::string()> check;
};

// Each atlas this tool draws, by atlas name.
const std::map<std::string, Sheet>& Sheets();

// Each atlas's table, in a file of its own.
std::vector<SpriteArt> MainAtlasSprites();
std::vector<SpriteArt> SlotsAtlasSprites();
std::vector<SpriteArt> EffectsAtlasSprites();
