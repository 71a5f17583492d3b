// The sprites of "MainAtlas": the board's tiles, the guide finger and focus ring, the balance
// and skill icons, and the nine-slice pieces of windows, buttons and bars.
#include <string>
#include <vector>

#include "Palette.h"
#include "Shapes.h"
#include "Sheet.h"

namespace {

using glm::vec2;
using glm::vec4;
using namespace shapes;

constexpr float kTileSize = 120;
constexpr float kTileRadius = 14;
// The bottom band of a tile or button in its darker shade, so it reads as an object.
constexpr float kLip = 7;
constexpr float kMinContrast = 4.5f;

const vec4 kInk = Hex("#1E2233");
const vec4 kWhite = Hex("#FFFFFF");
const vec4 kOutline = Hex("#2A2F45");

// A raised rounded body: the lip in the darker shade along the bottom, the face above it with a
// faint light-to-base gradient.
void Body(Canvas& c, vec2 min, vec2 max, float radius, vec4 face, float lip = kLip) {
  // The dark body goes first at full height, and the face stops a lip short of its bottom, leaving
  // that strip visible. In the other order the body would cover the face.
  c.Fill(RoundRect(min, max, radius), Shade(face, -0.22f));
  c.Fill(RoundRect(min, {max.x, max.y - lip}, radius),
         Vertical(Shade(face, 0.06f), face, min.y, max.y - lip));
}

// A round badge with a lip, the glyph drawn on it by the caller.
void Badge(Canvas& c, vec4 face) {
  // Only the width is used, so a badge needs a square sprite. At 88 the centre is (44, 42), which
  // the icon functions repeat by hand: moving it here means moving theirs.
  const float w = static_cast<float>(c.Width());
  const vec2 centre(w / 2, w / 2 - 2);
  const float r = w / 2 - 3;
  c.Fill(Circle(centre + vec2(0, 2), r), WithAlpha(kInk, 0.35f), 3.0f);
  c.Fill(Circle(centre + vec2(0, 2), r), Shade(face, -0.25f));
  // The face sits 3 pixels above the darker disc with a radius 1 smaller, so 4 pixels of shade
  // show at the bottom: at width 88 the discs end at 81 and 85.
  c.Fill(Circle(centre - vec2(0, 1), r - 1), Vertical(Shade(face, 0.08f), face, 4, w - 6));
}

int DigitSize(size_t digits) {
  switch (digits) {
    case 1:
      return 64;
    case 2:
      return 56;
    case 3:
      return 46;
    default:
      return 38;
  }
}

// `darker` is the face of the tile before (none for the first): each face must be darker than
// it, so the tiles keep their order without colour.
SpriteArt Tile(int value, const char* face, bool whiteText, const char* darker) {
  const std::string number = std::to_string(value);
  // The lambda copies number but keeps face and darker as pointers, so those strings must outlive
  // the sprite. It returns an empty string once the tile is drawn, or a message if a check refuses
  // it before anything is painted.
  return {"bg_style1_" + number, 120, 120, glm::ivec4(0),
          [=](Canvas& c, Typeface& type) -> std::string {
            const vec4 faceColour = Hex(face);
            const vec4 text = whiteText ? kWhite : kInk;
            if (Contrast(faceColour, text) < kMinContrast)
              return "the number is too faint on its tile (contrast " +
                     std::to_string(Contrast(faceColour, text)) + ")";
            // Contrast against white rises as a face darkens: luminance 0.5 gives about 1.91 and
            // 0.3 gives 3.0. An equal ratio is refused too.
            if (darker != nullptr && Contrast(faceColour, kWhite) <= Contrast(Hex(darker), kWhite))
              return "the tile is not darker than the one before";
            Body(c, {0, 0}, {kTileSize, kTileSize}, kTileRadius, faceColour);
            // Centred on the face and not on the whole tile: y is (120 - 7) / 2 = 56.5.
            type.Draw(c, number, DigitSize(number.size()), {kTileSize / 2, (kTileSize - kLip) / 2},
                      text);
            return {};
          }};
}

std::string DollarTile(Canvas& c, Typeface& type) {
  const vec4 green = Hex("#1F7A4D");
  Body(c, {0, 0}, {kTileSize, kTileSize}, kTileRadius, green);
  // The note's printed frame and its medallion; the amount label sits in the lower half.
  c.Fill(Outline(RoundRect({9, 9}, {kTileSize - 9, kTileSize - kLip - 9}, 8), 2.5f),
         WithAlpha(Hex("#8FE0B0"), 0.75f));
  c.Fill(Circle({60, 44}, 23), Hex("#2E9A62"));
  c.Fill(Outline(Circle({60, 44}, 23), 2.5f), Hex("#8FE0B0"));
  type.Draw(c, "$", 32, {60, 44}, kWhite);
  for (float x : {22.0f, 98.0f})
    c.Fill(Circle({x, 44}, 5), WithAlpha(Hex("#8FE0B0"), 0.6f));
  return {};
}

// A hand pointing up: the index finger raised over a fist, the thumb folded across it.
Shape Hand() {
  Shape hand = Capsule({42, 14}, {42, 62}, 10.5f);
  hand = Union(hand, RoundBox({66, 80}, {26, 21}, 14));
  for (const glm::vec3& knuckle :
       {glm::vec3(58, 60, 9.5f), glm::vec3(74, 60, 9.0f), glm::vec3(88, 65, 8.0f)})
    hand = Union(hand, Circle({knuckle.x, knuckle.y}, knuckle.z));
  return hand;
}

std::string Finger(Canvas& c, Typeface&) {
  const Shape hand = Hand();
  // Kept apart from Hand so that the thumb can get its own outline over the fist; merged in, its
  // edge there would vanish.
  const Shape thumb = Capsule({40, 86}, {66, 78}, 8.5f);
  const Paint skin = Vertical(kWhite, Hex("#E3E7F1"), 10, 100);
  // The layers depend on this order: shadow, one outline around hand and thumb together, hand,
  // creases, thumb, and last the cuff over the bottom of the fist. Both skin fills share one
  // gradient in canvas coordinates, so their shading matches at equal heights.
  c.Fill(Move(Grow(Union(hand, thumb), 3), {3, 4}), WithAlpha(kInk, 0.35f), 4.0f);
  c.Fill(Grow(Union(hand, thumb), 3), kOutline);
  c.Fill(hand, skin);
  for (float x : {66.0f, 81.0f})
    c.Fill(Capsule({x, 58}, {x, 68}, 1.3f), WithAlpha(kOutline, 0.5f));
  c.Fill(Grow(thumb, 2.5f), kOutline);
  c.Fill(thumb, skin);
  c.Fill(RoundBox({68, 102}, {22, 6}, 3), Hex("#3F7FE0"));
  c.Fill(Outline(RoundBox({68, 102}, {22, 6}, 3), 2), kOutline);
  return {};
}

// The replace skill's outline: white, just inside the keyboard's yellow ring, so both can show.
std::string CellMark(Canvas& c, Typeface&) {
  const Shape ring = RoundRect({3, 3}, {125, 125}, 18);
  // The wider dark band goes under the white line and shows beyond it, so the ring also stands out
  // on light tiles. What passes the sprite's edge is cut off by the canvas.
  c.Fill(Outline(Grow(ring, 1.5f), 9.0f), WithAlpha(kInk, 0.6f));
  c.Fill(Outline(ring, 5.0f), kWhite);
  return {};
}

std::string CellFocus(Canvas& c, Typeface&) {
  const Shape ring = RoundRect({2, 2}, {130, 130}, 22);
  c.Fill(Outline(Grow(ring, 1.5f), 9.0f), WithAlpha(kInk, 0.55f));
  c.Fill(Outline(ring, 6.0f), Hex("#FFD23F"));
  return {};
}

std::string Gold(Canvas& c, Typeface&) {
  const vec2 centre(32, 32);
  c.Fill(Circle(centre, 30), Hex("#C98312"));
  // The face is raised 1.5 pixels within the rim disc, so 2.5 pixels of rim show above it and 5.5
  // below, which makes the coin look thick.
  c.Fill(Circle(centre - vec2(0, 1.5f), 26), Vertical(Hex("#FFE082"), Hex("#F4B331"), 6, 58));
  c.Fill(Outline(Circle(centre - vec2(0, 1.5f), 20), 1.8f), WithAlpha(Hex("#C98312"), 0.7f));
  c.Fill(Star(centre - vec2(0, 1.5f), 5, 12, 5.5f), Hex("#FFF6D5"));
  c.Fill(Outline(Star(centre - vec2(0, 1.5f), 5, 12, 5.5f), 1.2f), WithAlpha(Hex("#C98312"), 0.6f));
  return {};
}

std::string Dollar(Canvas& c, Typeface& type) {
  const vec2 centre(32, 32);
  c.Fill(Circle(centre, 30), Hex("#145C38"));
  c.Fill(Circle(centre - vec2(0, 1.5f), 26), Vertical(Hex("#3CC27F"), Hex("#1F8A55"), 6, 58));
  c.Fill(Outline(Circle(centre - vec2(0, 1.5f), 20), 1.8f), WithAlpha(Hex("#A8EBC6"), 0.7f));
  type.Draw(c, "$", 34, centre - vec2(0, 1.5f), kWhite);
  return {};
}

std::string Energy(Canvas& c, Typeface&) {
  const Shape bolt = Polygon({{38, 4}, {12, 36}, {29, 36}, {24, 60}, {52, 26}, {35, 26}, {42, 4}});
  // Growing the bolt by 3 gives it an even border that still fits: its y runs from 4 to 60, so the
  // border reaches 1 and 63 of 64.
  c.Fill(Grow(bolt, 3), Hex("#9A5B00"));
  c.Fill(bolt, Vertical(Hex("#FFE45C"), Hex("#FFB020"), 4, 60));
  return {};
}

// The arrow head at the end of an arc, pointing along it (clockwise when `clockwise`).
Shape ArcHead(vec2 centre, float radius, float angle, bool clockwise, float size) {
  const float r = glm::radians(angle);
  // With y down, growing angles turn clockwise on screen. At angle 0 and size 8, out is (1, 0),
  // the base reaches 8 pixels to each side of the arc and the clockwise tip lies 10.4 pixels
  // below.
  const vec2 at = centre + radius * vec2(std::cos(r), std::sin(r));
  const vec2 out(std::cos(r), std::sin(r));
  const vec2 along = clockwise ? vec2(-out.y, out.x) : vec2(out.y, -out.x);
  return Polygon({at + out * size, at + along * size * 1.3f, at - out * size});
}

std::string Refresh(Canvas& c, Typeface&) {
  Badge(c, Hex("#3F7FE0"));
  const vec2 centre(44, 42);
  // Two arcs of 120 degrees, half a turn apart. The gaps of 60 degrees make room for the heads,
  // which sit at 320 and 140 because the arrows run clockwise.
  Shape arrows = Union(Arc(centre, 19, 200, 320, 4), Arc(centre, 19, 20, 140, 4));
  arrows = Union(arrows, ArcHead(centre, 19, 320, true, 8));
  arrows = Union(arrows, ArcHead(centre, 19, 140, true, 8));
  c.Fill(arrows, kWhite);
  return {};
}

std::string Restart(Canvas& c, Typeface&) {
  Badge(c, Hex("#D9662B"));
  const vec2 centre(44, 42);
  // One arc of 270 degrees with its head at the start angle, -60, so it points anticlockwise into
  // the open quarter.
  c.Fill(Union(Arc(centre, 19, -60, 210, 4.2f), ArcHead(centre, 19, -60, false, 8.5f)), kWhite);
  return {};
}

std::string Replace(Canvas& c, Typeface&) {
  Badge(c, Hex("#16897C"));
  Shape top = Union(Capsule({24, 33}, {58, 33}, 4), Polygon({{54, 22}, {68, 33}, {54, 44}}));
  // The top arrow given a half turn about (44, 43): x becomes 88 - x and y becomes 86 - y, so the
  // tip (68, 33) maps to (20, 53). Change both together.
  Shape bottom = Union(Capsule({30, 53}, {64, 53}, 4), Polygon({{34, 42}, {20, 53}, {34, 64}}));
  c.Fill(Union(top, bottom), kWhite);
  return {};
}

std::string Knap(Canvas& c, Typeface&) {
  Badge(c, Hex("#8A5CD8"));
  const vec2 pivot(44, 42);
  Shape hammer = Union(RoundBox({44, 28}, {20, 9}, 3), Capsule({44, 34}, {44, 66}, 4.5f));
  c.Fill(Rotate(hammer, pivot, -40), kWhite);
  return {};
}

std::string Achieve(Canvas& c, Typeface&) {
  Badge(c, Hex("#5B4BC4"));
  const vec4 gold = Hex("#FFC940");
  Shape cup = Union(RoundRect({28, 20}, {60, 34}, 3), Circle({44, 34}, 16));
  // The circle that rounds the bowl rises to y 18, 2 pixels above the cup's rim at 20; the cut
  // takes that off and leaves a flat top.
  cup = Subtract(cup, RoundRect({20, 4}, {68, 20}, 0));
  Shape handles = Union(Arc({28, 31}, 7, 90, 270, 2.5f), Arc({60, 31}, 7, -90, 90, 2.5f));
  Shape stand = Union(RoundRect({40, 48}, {48, 60}, 1), RoundRect({31, 58}, {57, 66}, 3));
  c.Fill(Union(Union(cup, handles), stand), gold);
  c.Fill(Star({44, 33}, 5, 6.5f, 3), Shade(gold, -0.3f));
  return {};
}

std::string Close(Canvas& c, Typeface&) {
  Badge(c, Hex("#D93036"));
  const float w = static_cast<float>(c.Width());
  const vec2 centre(w / 2, w / 2 - 3);
  const float arm = w * 0.17f;
  Shape cross = Union(Capsule(centre - vec2(arm), centre + vec2(arm), 4.5f),
                      Capsule(centre + vec2(-arm, arm), centre + vec2(arm, -arm), 4.5f));
  c.Fill(cross, kWhite);
  return {};
}

std::string Setting(Canvas& c, Typeface&) {
  Badge(c, Hex("#5C6790"));
  const vec2 centre(44, 42);
  Shape gear = Circle(centre, 17);
  // One tooth above the centre is turned in steps of 45 degrees, so eight complete the circle;
  // another count needs another step.
  for (int tooth = 0; tooth < 8; ++tooth)
    gear = Union(gear, Rotate(RoundBox(centre - vec2(0, 19), {4.5f, 6}, 1.5f), centre,
                              45.0f * static_cast<float>(tooth)));
  c.Fill(Subtract(gear, Circle(centre, 7)), kWhite);
  return {};
}

// The handle of a slider: a white disc on a soft shadow.
std::string Knob(Canvas& c, Typeface&) {
  c.Fill(Circle({22, 24}, 19), WithAlpha(kInk, 0.4f), 3.0f);
  c.Fill(Circle({22, 21}, 18), Vertical(kWhite, Hex("#DDE2F0"), 3, 39));
  return {};
}

// The mark of a toggle that is on.
std::string Check(Canvas& c, Typeface&) {
  c.Fill(Union(Capsule({13, 29}, {23, 39}, 4.5f), Capsule({23, 39}, {43, 17}, 4.5f)), kWhite);
  return {};
}

// A nine-slice piece: a raised body (or a flat one without a lip) filling the sprite.
SpriteArt Piece(std::string name, int w, int h, glm::ivec4 border, const char* face, float radius,
                float lip) {
  // w and h set both the sprite's size and the body's, so the piece fills its sprite. As in Tile,
  // face is kept as a pointer and must outlive the sprite.
  return {std::move(name), w, h, border, [=](Canvas& c, Typeface&) -> std::string {
            const vec2 size(static_cast<float>(w), static_cast<float>(h));
            if (lip > 0)
              Body(c, {0, 0}, size, radius, Hex(face), lip);
            else
              c.Fill(RoundRect({0, 0}, size, radius), Hex(face));
            return {};
          }};
}

std::string BoardPlate(Canvas& c, Typeface&) {
  c.Fill(RoundRect({0, 0}, {96, 96}, 26), Hex("#1C2038"));
  // Starting 3 pixels lower leaves the dark strip at the top, where Body leaves it at the bottom.
  // The colours repeat kPlateRim and kPlate in Icon.cpp.
  c.Fill(RoundRect({0, 3}, {96, 96}, 26), Hex("#262C4A"));
  return {};
}

std::string Panel(Canvas& c, Typeface&) {
  Body(c, {0, 0}, {128, 128}, 32, Hex("#323A60"), 6);
  // The outline follows the face, which ends at 128 - 6 = 122; another lip height needs another
  // value here.
  c.Fill(Outline(RoundRect({0, 0}, {128, 122}, 32), 2), WithAlpha(Hex("#4E5888"), 0.9f));
  return {};
}

std::string BarBackground(Canvas& c, Typeface&) {
  c.Fill(RoundRect({0, 0}, {48, 28}, 14), Hex("#151930"));
  c.Fill(RoundRect({0, 2}, {48, 28}, 14), Hex("#1E2340"));
  return {};
}

std::string BarFill(Canvas& c, Typeface&) {
  c.Fill(RoundRect({0, 0}, {48, 28}, 14), Vertical(Hex("#8CF0A8"), Hex("#2FB865"), 0, 28));
  c.Fill(RoundRect({6, 4}, {42, 10}, 3), WithAlpha(kWhite, 0.35f));
  return {};
}

std::string RedPoint(Canvas& c, Typeface&) {
  c.Fill(Circle({14, 14}, 13), kWhite);
  c.Fill(Circle({14, 14}, 10.5f), Hex("#E53935"));
  return {};
}

std::string White(Canvas& c, Typeface&) {
  // Reaching one pixel past the sprite on each side puts the pixel centres at least 1.5 pixels
  // inside, so they are all fully opaque.
  c.Fill(RoundRect({-1, -1}, {9, 9}, 0), kWhite);
  return {};
}

}  // namespace

std::vector<SpriteArt> MainAtlasSprites() {
  std::vector<SpriteArt> sprites;
  const char* before = nullptr;
  for (const TileFace& face : TileFaces()) {
    // TileFaces must run from light to dark, since each tile is checked against the one before it;
    // the first gets null and skips that check.
    sprites.push_back(Tile(face.value, face.colour, face.whiteText, before));
    before = face.colour;
  }
  sprites.push_back({"tile_dollar", 120, 120, glm::ivec4(0), DollarTile});
  // Draw functions with fixed coordinates rely on the sizes given here, so the two have to change
  // together.
  sprites.push_back({"finger", 110, 110, glm::ivec4(0), Finger});
  sprites.push_back({"cell_focus", 132, 132, glm::ivec4(30), CellFocus});
  sprites.push_back({"cell_mark", 128, 128, glm::ivec4(30), CellMark});
  sprites.push_back({"icon_gold", 64, 64, glm::ivec4(0), Gold});
  sprites.push_back({"icon_dollar", 64, 64, glm::ivec4(0), Dollar});
  sprites.push_back({"icon_energy", 64, 64, glm::ivec4(0), Energy});
  sprites.push_back({"icon_refresh", 88, 88, glm::ivec4(0), Refresh});
  sprites.push_back({"icon_replace", 88, 88, glm::ivec4(0), Replace});
  sprites.push_back({"icon_knap", 88, 88, glm::ivec4(0), Knap});
  sprites.push_back({"icon_restart", 88, 88, glm::ivec4(0), Restart});
  sprites.push_back({"icon_achieve", 88, 88, glm::ivec4(0), Achieve});
  sprites.push_back({"btn_close", 72, 72, glm::ivec4(0), Close});
  sprites.push_back({"icon_setting", 88, 88, glm::ivec4(0), Setting});
  sprites.push_back({"knob", 44, 44, glm::ivec4(0), Knob});
  sprites.push_back({"check", 56, 56, glm::ivec4(0), Check});
  // The borders of 32 and 40 exceed the corner radii of 26 and 32, so the round corners stay
  // within the corner slices.
  sprites.push_back({"board_plate", 96, 96, glm::ivec4(32), BoardPlate});
  sprites.push_back({"panel", 128, 128, glm::ivec4(40), Panel});
  sprites.push_back(Piece("button", 96, 96, {32, 34, 32, 30}, "#2F6FED", 24, kLip));
  sprites.push_back(Piece("button_secondary", 96, 96, {32, 34, 32, 30}, "#4C5478", 24, kLip));
  sprites.push_back({"bar_bg", 48, 28, glm::ivec4(14, 13, 14, 13), BarBackground});
  sprites.push_back({"bar_fill", 48, 28, glm::ivec4(14, 13, 14, 13), BarFill});
  sprites.push_back({"red_point", 28, 28, glm::ivec4(0), RedPoint});
  sprites.push_back({"white", 8, 8, glm::ivec4(0), White});
  return sprites;
}
