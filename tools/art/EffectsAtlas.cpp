// The sprites of "Effects": soft particles for the snow and smoke effects.
#include <string>
#include <vector>

#include "Shapes.h"
#include "Sheet.h"

namespace {

using glm::vec2;
using namespace shapes;

// A snowflake: a bright core in a soft glow.
std::string Flake(Canvas& c, Typeface&) {
  c.Fill(Circle({16, 16}, 11), WithAlpha(Hex("#FFFFFF"), 0.35f), 8.0f);
  c.Fill(Circle({16, 16}, 7), Hex("#FFFFFF"), 2.0f);
  return {};
}

// A puff of smoke: overlapping soft lobes, lighter on top.
std::string Puff(Canvas& c, Typeface&) {
  const Shape puff = Union(Union(Circle({64, 70}, 40), Circle({40, 78}, 28)),
                           Union(Circle({90, 76}, 30), Circle({62, 44}, 30)));
  c.Fill(puff, Vertical(Hex("#F2F4F8"), Hex("#B9BECB"), 14, 110), 10.0f);
  return {};
}

}  // namespace

std::vector<SpriteArt> EffectsAtlasSprites() {
  return {
      {"flake", 32, 32, glm::ivec4(0), Flake},
      {"puff", 128, 128, glm::ivec4(0), Puff},
  };
}
