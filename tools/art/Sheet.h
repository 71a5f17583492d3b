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

// The sprites of each atlas this tool draws, by atlas name.
const std::map<std::string, std::vector<SpriteArt>>& Sheets();

// The face of a board tile: its value, colour and whether its number is set in white.
struct TileFace {
  int value;
  const char* colour;
  bool whiteText;
};
// The tiles 2 to 2048, in order (the main atlas draws them; the program icon shows some).
const std::vector<TileFace>& TileFaces();

// Each atlas's table, in a file of its own.
std::vector<SpriteArt> MainAtlasSprites();
std::vector<SpriteArt> SlotsAtlasSprites();
std::vector<SpriteArt> EffectsAtlasSprites();
