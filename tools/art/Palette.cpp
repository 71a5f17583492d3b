/*
 * Measures how far apart tile colours look and turns the result into a verdict or a text table.
 * FacesApart takes two colours from hex text through a vision simulation and L*a*b* to one
 * difference. Closest runs it over the pairs of faces for each sight, and both the check and the
 * table build on its result, so they agree on the closest pair.
 */
#include "Palette.h"

#include <cstdio>

#include "Canvas.h"

namespace {

glm::vec3 Rgb(const TileFace& face) {
  return glm::vec3(Hex(face.colour));
}

std::string Number(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

}  // namespace

float FacesApart(const TileFace& a, const TileFace& b, Sight sight) {
  return DeltaE2000(ToLab(Seen(Rgb(a), sight)), ToLab(Seen(Rgb(b), sight)));
}

std::vector<ClosestFaces> Closest(const std::vector<TileFace>& faces) {
  std::vector<ClosestFaces> closest;
  for (Sight sight : kSights) {
    ClosestFaces pair{sight};
    bool found = false;
    for (size_t i = 0; i < faces.size(); ++i) {
      for (size_t j = i + 1; j < faces.size(); ++j) {
        const float apart = FacesApart(faces[i], faces[j], sight);
        // deltaE starts at 0, which no difference is below, so found lets the first pair in. The
        // strict comparison keeps the earlier pair on a tie.
        if (!found || apart < pair.deltaE) {
          pair = {sight, faces[i].value, faces[j].value, apart};
          found = true;
        }
      }
    }
    if (found)
      closest.push_back(pair);
  }
  return closest;
}

std::string CheckFacesApart(const std::vector<TileFace>& faces) {
  // Testing the closest pair is enough: when it keeps the limit, the other pairs of that sight do
  // too.
  for (const ClosestFaces& pair : Closest(faces)) {
    const float least = pair.sight == Sight::Normal ? kMinApart : kMinApartSimulated;
    if (pair.deltaE < least) {
      return "the tiles " + std::to_string(pair.a) + " and " + std::to_string(pair.b) + " are " +
             Number(pair.deltaE) + " apart (CIEDE2000) in " + SightName(pair.sight) +
             " vision, under " + Number(least);
    }
  }
  return {};
}

std::string ApartTable(const std::vector<TileFace>& faces) {
  const auto pairName = [](int a, int b) { return std::to_string(a) + "-" + std::to_string(b); };
  char cell[64];
  std::string table = "sight        ";
  // Written as i + 1 because size() - 1 would wrap round for an empty list.
  for (size_t i = 0; i + 1 < faces.size(); ++i) {
    std::snprintf(cell, sizeof cell, " %9s", pairName(faces[i].value, faces[i + 1].value).c_str());
    table += cell;
  }
  table += "    closest  least  rule\n";
  for (const ClosestFaces& pair : Closest(faces)) {
    // The widths must match the header: 13 characters here, 10 for each neighbouring pair, then
    // 11, 7 and 6.
    std::snprintf(cell, sizeof cell, "%-13s", SightName(pair.sight).c_str());
    table += cell;
    for (size_t i = 0; i + 1 < faces.size(); ++i) {
      std::snprintf(cell, sizeof cell, " %9.1f",
                    static_cast<double>(FacesApart(faces[i], faces[i + 1], pair.sight)));
      table += cell;
    }
    const float rule = pair.sight == Sight::Normal ? kMinApart : kMinApartSimulated;
    std::snprintf(cell, sizeof cell, " %10s %6.1f %5.0f\n", pairName(pair.a, pair.b).c_str(),
                  static_cast<double>(pair.deltaE), static_cast<double>(rule));
    table += cell;
  }
  return table;
}
