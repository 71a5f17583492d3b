/*
 * Places four numbered tiles on a plate and draws them two ways, as pixels and as SVG text.
 * Arrange turns one size into all the measures, and both Paint and Svg start from its Layout and
 * stack the shapes in the same order: rim, plate, then each tile's dark body, face and number.
 * Paint adds a gradient to the faces and leaves out the numbers on small tiles; Svg does neither.
 */
#include "Icon.h"

#include <cmath>
#include <cstdio>

#include "Palette.h"
#include "Shapes.h"

namespace icon {
namespace {

using glm::vec2;
using glm::vec4;

// Below this many pixels a tile is too small for its number to read: colour alone tells them.
constexpr float kMinNumberTile = 20;
// Half a digit's height in ems (DejaVu Sans Bold): the baseline below a centred number, since
// not every SVG renderer centres text by its baseline options.
constexpr float kHalfDigitHeight = 0.365f;
const vec4 kInk = Hex("#1E2233");
const vec4 kWhite = Hex("#FFFFFF");
const vec4 kPlate = Hex("#262C4A");
const vec4 kPlateRim = Hex("#1C2038");

struct Box {
  vec2 min;
  vec2 max;
  float radius;
};

struct Tile {
  Box box;
  float lip;
  vec4 face;
  vec4 ink;
  std::string number;
  float numberPx;
};

struct Layout {
  Box plate;
  float rim;
  std::vector<Tile> tiles;
};

// An unknown value gets a white face, and WhiteTextOf then answers false, so the fallback pair is
// dark ink on white.
vec4 FaceOf(int value) {
  for (const TileFace& face : TileFaces()) {
    if (face.value == value)
      return Hex(face.colour);
  }
  return kWhite;
}

bool WhiteTextOf(int value) {
  for (const TileFace& face : TileFaces()) {
    if (face.value == value)
      return face.whiteText;
  }
  return false;
}

Layout Arrange(float size) {
  Layout layout;
  const float inset = size * 0.03f;
  layout.plate = {{inset, inset}, {size - inset, size - inset}, size * 0.2f};
  layout.rim = size * 0.025f;
  const float margin = size * 0.13f;
  const float gap = size * 0.06f;
  // Two margins, two tiles and one gap fill the width, so a tile is 0.34 of the size: 174.08 at
  // 512.
  const float tile = (size - 2 * margin - gap) / 2;
  const int values[] = {2, 4, 8, 2048};
  for (int i = 0; i < 4; ++i) {
    // The column is i % 2 and the row i / 2, so 2 and 4 come on top, 8 and 2048 below.
    const vec2 min(margin + static_cast<float>(i % 2) * (tile + gap),
                   margin + static_cast<float>(i / 2) * (tile + gap));
    const std::string number = std::to_string(values[i]);
    // Longer numbers get smaller type: 0.58 of the tile for one digit, 1.45 / 4.6 or about 0.315
    // for the four of 2048.
    const float digits = static_cast<float>(number.size());
    layout.tiles.push_back({{min, min + vec2(tile), tile * 0.14f},
                            tile * 0.07f,
                            FaceOf(values[i]),
                            WhiteTextOf(values[i]) ? kWhite : kInk,
                            number,
                            tile * (digits == 1 ? 0.58f : 1.45f / (digits + 0.6f))});
  }
  return layout;
}

std::string SvgColour(vec4 colour) {
  // Holds exactly a hash, six hex digits and the terminator, so channels must lie in 0..1; alpha
  // is dropped.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(colour.r * 255)),
                static_cast<int>(std::lround(colour.g * 255)),
                static_cast<int>(std::lround(colour.b * 255)));
  return text;
}

std::string SvgRect(vec2 min, vec2 max, float radius, const std::string& fill) {
  char text[200];
  std::snprintf(text, sizeof text,
                "  <rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" "
                "fill=\"%s\"/>\n",
                min.x, min.y, max.x - min.x, max.y - min.y, radius, fill.c_str());
  return text;
}

}  // namespace

const std::vector<int>& Sizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

void Paint(Canvas& canvas, Typeface& type) {
  using namespace shapes;
  const Layout layout = Arrange(static_cast<float>(canvas.Width()));
  const Box& plate = layout.plate;
  canvas.Fill(RoundRect(plate.min, plate.max, plate.radius), kPlateRim);
  // Starting one rim lower leaves the rim colour showing as a strip along the top.
  canvas.Fill(RoundRect(plate.min + vec2(0, layout.rim), plate.max, plate.radius), kPlate);
  for (const Tile& tile : layout.tiles) {
    const Box& box = tile.box;
    canvas.Fill(RoundRect(box.min, box.max, box.radius), Shade(tile.face, -0.22f));
    canvas.Fill(RoundRect(box.min, {box.max.x, box.max.y - tile.lip}, box.radius),
                Vertical(Shade(tile.face, 0.06f), tile.face, box.min.y, box.max.y - tile.lip));
    // Tiles are 0.34 of the canvas, so a 48 pixel icon has tiles of 16.3 pixels and no numbers,
    // while 64 gives 21.8 and shows them.
    if (box.max.x - box.min.x >= kMinNumberTile) {
      type.Draw(canvas, tile.number, static_cast<int>(std::lround(tile.numberPx)),
                {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y - tile.lip) / 2}, tile.ink);
    }
  }
}

std::string Svg(const std::string& fontFamily) {
  constexpr float kSize = 512;
  const Layout layout = Arrange(kSize);
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
      "viewBox=\"0 0 512 512\">\n";
  const Box& plate = layout.plate;
  svg += SvgRect(plate.min, plate.max, plate.radius, SvgColour(kPlateRim));
  svg += SvgRect(plate.min + vec2(0, layout.rim), plate.max, plate.radius, SvgColour(kPlate));
  for (const Tile& tile : layout.tiles) {
    const Box& box = tile.box;
    svg += SvgRect(box.min, box.max, box.radius, SvgColour(Shade(tile.face, -0.22f)));
    svg += SvgRect(box.min, {box.max.x, box.max.y - tile.lip}, box.radius, SvgColour(tile.face));
    char text[320];
    // The y is a baseline, so it moves down from the middle of the face by half a digit: for the
    // 2, a type size of 100.97 moves it 36.85.
    std::snprintf(text, sizeof text,
                  "  <text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-weight=\"bold\" "
                  "font-size=\"%.1f\" text-anchor=\"middle\" fill=\"%s\">%s</text>\n",
                  (box.min.x + box.max.x) / 2,
                  (box.min.y + box.max.y - tile.lip) / 2 + tile.numberPx * kHalfDigitHeight,
                  fontFamily.c_str(), tile.numberPx, SvgColour(tile.ink).c_str(),
                  tile.number.c_str());
    svg += text;
  }
  return svg + "</svg>\n";
}

}  // namespace icon
