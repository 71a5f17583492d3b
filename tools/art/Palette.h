#pragma once

#include <string>
#include <vector>

#include "Vision.h"

// The faces of the number tiles, 2 to 2048, and the rule that keeps them apart: every two faces
// differ by at least kMinApart in normal vision and kMinApartSimulated as each dichromacy sees
// them (CIEDE2000).
struct TileFace {
  int value = 0;
  const char* colour = "";  // "#RRGGBB"
  bool whiteText = false;
};

inline constexpr float kMinApart = 12;
inline constexpr float kMinApartSimulated = 8;

// The closest two faces as one sight sees them.
struct ClosestFaces {
  Sight sight = Sight::Normal;
  int a = 0;
  int b = 0;
  float deltaE = 0;
};

// The tiles 2 to 2048, in order (the main atlas draws them; the program icon shows some).
const std::vector<TileFace>& TileFaces();

// The difference of two faces as `sight` sees them.
float FacesApart(const TileFace& a, const TileFace& b, Sight sight);
// For each sight in kSights order, its closest pair (none for fewer than two faces).
std::vector<ClosestFaces> Closest(const std::vector<TileFace>& faces);
// Why the faces break the rule ("4 and 8 are 11.6 apart in normal vision, under 12"); empty
// when they keep it.
std::string CheckFacesApart(const std::vector<TileFace>& faces);
// The differences of the neighbouring faces and the closest pair of all, for each sight, as a
// text table.
std::string ApartTable(const std::vector<TileFace>& faces);
