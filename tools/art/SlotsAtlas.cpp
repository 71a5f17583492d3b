// The sprites of "Slots": the reel symbols, each told apart by its shape as much as by its colour,
// and the reel's window.
#include <string>
#include <vector>

#include "Shapes.h"
#include "Sheet.h"

namespace {

using glm::vec2;
using glm::vec4;
using namespace shapes;

// The painters use fixed pixel coordinates laid out for this square, so changing the size alone
// does not scale the art.
constexpr int kSymbol = 140;
const vec4 kInk = Hex("#1E2233");
const vec4 kWhite = Hex("#FFFFFF");

// A soft drop shadow under a symbol, so it sits on the reel rather than floating.
void Shadow(Canvas& c, const Shape& shape) {
  // Call this before the symbol's own fills, which must land on top of it.
  c.Fill(Move(Grow(shape, 2), {0, 5}), WithAlpha(kInk, 0.28f), 6.0f);
}

std::string Cherry(Canvas& c, Typeface&) {
  const Shape left = Circle({48, 94}, 24);
  const Shape right = Circle({94, 98}, 24);
  // The first arc's 200 degree end is near (45, 79), inside the left berry, so the berries are
  // filled after the stems to cover it.
  const Shape stems = Union(Arc({92, 96}, 50, 200, 262, 3.2f), Arc({40, 80}, 58, 272, 318, 3.2f));
  const Shape leaf = Rotate(RoundBox({92, 32}, {20, 9}, 9), {92, 32}, -28);
  Shadow(c, Union(left, right));
  c.Fill(stems, Hex("#3E7A2C"));
  c.Fill(leaf, Vertical(Hex("#8BD65A"), Hex("#4C9B2E"), 22, 42));
  // The berries' centres are about 46 apart with radii of 24, so they overlap. Finishing one
  // before the next lays the right berry's rim over the left berry.
  for (const Shape& berry : {left, right}) {
    c.Fill(Grow(berry, 2.5f), Hex("#7A0E1E"));
    c.Fill(berry, Vertical(Hex("#FF5A6A"), Hex("#C8102E"), 70, 122));
  }
  c.Fill(Circle({40, 85}, 6), WithAlpha(kWhite, 0.55f));
  c.Fill(Circle({86, 89}, 6), WithAlpha(kWhite, 0.55f));
  return {};
}

std::string Lemon(Canvas& c, Typeface&) {
  // An oval with a nub at each end, tilted.
  Shape oval = Grow(Union(Circle({70, 72}, 26), Capsule({50, 72}, {90, 72}, 22)), 8);
  // The oval spans x 20 to 120 and the nubs' round ends reach 12 and 128, so each nub shows 8
  // pixels.
  oval = Union(oval, Union(Capsule({20, 72}, {36, 72}, 8), Capsule({104, 72}, {120, 72}, 8)));
  const Shape body = Rotate(oval, {70, 72}, -20);
  Shadow(c, body);
  c.Fill(Grow(body, 2.5f), Hex("#A77C00"));
  c.Fill(body, Vertical(Hex("#FFF176"), Hex("#F9C80E"), 36, 108));
  // Turned about the same pivot and by the same angle as the body, so the highlight follows the
  // tilt.
  c.Fill(Rotate(Capsule({50, 60}, {72, 54}, 4), {70, 72}, -20), WithAlpha(kWhite, 0.6f));
  return {};
}

std::string Bell(Canvas& c, Typeface&) {
  Shape bell = Union(Circle({70, 58}, 30), Polygon({{40, 58}, {100, 58}, {114, 104}, {26, 104}}));
  bell = Union(bell, RoundRect({20, 98}, {120, 112}, 7));
  const Shape knob = Circle({70, 26}, 8);
  const Shape clapper = Circle({70, 118}, 11);
  Shadow(c, Union(bell, clapper));
  // The clapper goes first because the bell, filled later, hides its upper part.
  c.Fill(Grow(clapper, 2.5f), Hex("#8A5A00"));
  c.Fill(clapper, Hex("#F0A500"));
  // One rim is grown round the union of bell and knob, so no dark line runs between them.
  c.Fill(Grow(Union(bell, knob), 2.5f), Hex("#8A5A00"));
  c.Fill(Union(bell, knob), Vertical(Hex("#FFE58A"), Hex("#F2A900"), 20, 112));
  c.Fill(Capsule({52, 50}, {46, 84}, 4.5f), WithAlpha(kWhite, 0.55f));
  return {};
}

std::string StarSymbol(Canvas& c, Typeface&) {
  const Shape star = Star({70, 74}, 5, 56, 24);
  Shadow(c, star);
  c.Fill(Grow(star, 3), Hex("#2B2F8F"));
  c.Fill(star, Vertical(Hex("#8FA8FF"), Hex("#4159E0"), 18, 126));
  c.Fill(Star({70, 74}, 5, 22, 10), WithAlpha(kWhite, 0.35f));
  return {};
}

std::string Seven(Canvas& c, Typeface& type) {
  const Shape plate = RoundRect({22, 18}, {118, 124}, 20);
  Shadow(c, plate);
  c.Fill(Grow(plate, 2.5f), Hex("#5C0A12"));
  c.Fill(plate, Vertical(Hex("#2A2F45"), Hex("#151826"), 18, 124));
  // The plate's middle is ((22 + 118) / 2, (18 + 124) / 2) = (70, 71); move the digit along with
  // the plate.
  type.Draw(c, "7", 96, {70, 71}, Hex("#FF3B4E"));
  return {};
}

std::string Diamond(Canvas& c, Typeface&) {
  const Shape gem = Polygon({{34, 50}, {52, 28}, {88, 28}, {106, 50}, {70, 118}});
  Shadow(c, gem);
  c.Fill(Grow(gem, 3), Hex("#0B5C6B"));
  c.Fill(gem, Vertical(Hex("#B5F6FF"), Hex("#22B8CF"), 28, 118));
  c.Fill(Polygon({{34, 50}, {106, 50}, {88, 28}, {52, 28}}), WithAlpha(kWhite, 0.35f));
  // A darker centre facet, whose tip stops 6 pixels above the gem's own point at 118.
  c.Fill(Polygon({{52, 50}, {88, 50}, {70, 112}}), WithAlpha(Hex("#0B5C6B"), 0.25f));
  return {};
}

std::string None(Canvas& c, Typeface&) {
  c.Fill(Capsule({44, 70}, {96, 70}, 7), Hex("#8B90A8"));
  return {};
}

// The reel's window: a light plate so the symbols read on it, with a deeper top and bottom.
std::string ReelBg(Canvas& c, Typeface&) {
  c.Fill(RoundRect({0, 0}, {64, 96}, 20), Hex("#B9BED3"));
  // Inset by 3 with the radius cut from 20 to 17, so the rim keeps its width round the corners. It
  // runs the full height to lie beneath the rounded top corners of the lower plate.
  c.Fill(RoundRect({3, 3}, {61, 93}, 17), Vertical(Hex("#DDE1EE"), Hex("#FAFBFF"), 3, 48));
  // Starts at y 48 with the colour the upper gradient ends on, so the two meet without a step.
  c.Fill(RoundRect({3, 48}, {61, 93}, 17), Vertical(Hex("#FAFBFF"), Hex("#DDE1EE"), 48, 93));
  return {};
}

SpriteArt Symbol(std::string name, std::string (*paint)(Canvas&, Typeface&)) {
  return {std::move(name), kSymbol, kSymbol, glm::ivec4(0), paint};
}

}  // namespace

std::vector<SpriteArt> SlotsAtlasSprites() {
  // The names become the PNG file names and the keys of borders.json. The 24 pixel border of
  // reel_bg holds its 20 pixel corners, so stretching the middle leaves them intact.
  return {
      Symbol("Slots_Cherry", Cherry), Symbol("Slots_Lemon", Lemon),
      Symbol("Slots_Bell", Bell),     Symbol("Slots_Star", StarSymbol),
      Symbol("Slots_Seven", Seven),   Symbol("Slots_Diamond", Diamond),
      Symbol("Slots_None", None),     {"reel_bg", 64, 96, glm::ivec4(24), ReelBg},
  };
}
