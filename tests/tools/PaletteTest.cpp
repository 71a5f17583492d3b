/*
 * Tests the colour distance first, then the checks built on it that keep the tile faces
 * distinguishable for each kind of vision in kSights. One palette known to fail shows that the
 * check can refuse, and the shipped one must pass.
 */
#include "art/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PaletteTest, DeltaE2000MatchesThePublishedPairs) {
  // Sharma, Wu and Dalal (2005), pairs 1, 7, 17, 18 and 25 of their test data.
  struct Pair {
    glm::vec3 a, b;
    float deltaE;
  };
  const Pair pairs[] = {
      {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
      {{50, 0, 0}, {50, -1, 2}, 2.3669f},
      {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
      {{50, 2.5f, 0}, {61, -5, 29}, 22.8977f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.deltaE);
    EXPECT_NEAR(DeltaE2000(pair.a, pair.b), pair.deltaE, 2e-3);
    // The distance must not depend on the order of the two colours, so each pair is measured both
    // ways.
    EXPECT_NEAR(DeltaE2000(pair.b, pair.a), pair.deltaE, 2e-3);
  }
  // Pure white has lightness 100, which ties the conversion to the scale the pairs above use.
  EXPECT_NEAR(ToLab({1, 1, 1}).x, 100, 0.01);
}

TEST(PaletteTest, TheFormerFacesFailWhereTheyRanTogether) {
  const std::vector<TileFace> former = {
      {2, "#FDEFBA", false},   {4, "#D0EBB0", false},   {8, "#98E5BD", false},
      {16, "#62D8D6", false},  {32, "#53C3EE", false},  {64, "#75A6F7", false},
      {128, "#9C86E7", false}, {256, "#BC6CBF", false}, {512, "#C4477A", true},
      {1024, "#BF3D27", true}, {2048, "#8F3D00", true},
  };
  struct Expected {
    int a, b;
    float least, most;
  };
  // One entry for each sight, in the order of kSights. The pair 2 and 4 stands twice because it is
  // the closest for two sights, at different distances.
  const Expected expected[] = {
      {4, 8, 11, 12}, {2, 4, 3, 4}, {2, 4, 1.5f, 2.5f}, {16, 32, 3.5f, 4.5f}};
  const std::vector<ClosestFaces> closest = Closest(former);
  ASSERT_EQ(closest.size(), 4u);
  for (size_t i = 0; i < closest.size(); ++i) {
    SCOPED_TRACE(SightName(closest[i].sight));
    EXPECT_EQ(closest[i].sight, kSights[i]);
    EXPECT_EQ(closest[i].a, expected[i].a);
    EXPECT_EQ(closest[i].b, expected[i].b);
    EXPECT_GT(closest[i].deltaE, expected[i].least);
    EXPECT_LT(closest[i].deltaE, expected[i].most);
  }
  // The first sight's closest pair lies at 11.6, inside the 11 to 12 expected above but under the
  // limit of 12.0, so the message names that pair.
  EXPECT_EQ(CheckFacesApart(former),
            "the tiles 4 and 8 are 11.6 apart (CIEDE2000) in normal vision, under 12.0");
}

TEST(PaletteTest, TheShippedFacesStayApartForEveryKindOfVision) {
  EXPECT_EQ(CheckFacesApart(TileFaces()), "");
  EXPECT_EQ(TileFaces().size(), 11u);
  const std::string table = ApartTable(TileFaces());
  // The line break before the name and the space after it make sure that a row starts with this
  // very name, not that it occurs somewhere in the text or begins a longer name.
  for (Sight sight : kSights)
    EXPECT_NE(table.find(std::string("\n").append(SightName(sight)).append(" ")), std::string::npos)
        << table;
}

}  // namespace
