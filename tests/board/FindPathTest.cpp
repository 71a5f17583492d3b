/*
 * Exercises FindPath through both FindWay forms, one taking a walk map and the other a group of
 * tiles. Paths include the start and the end, so the number of steps is one less than the number
 * of cells. An end that cannot be reached gives no path and logs an error.
 */
#include "board/FindPath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "board/CellItem.h"
#include "engine/log/Log.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Only listed cells are set to 1; the blocked cases rely on the others not being walkable.
WalkMap MapOf(int columns, int rows, const Cells& walkable) {
  WalkMap map(columns, rows);
  for (const auto& [x, y] : walkable)
    map.Set(x, y, 1);
  return map;
}

Cells CellsOf(const std::vector<Point>& path) {
  Cells cells;
  for (const Point& p : path)
    cells.emplace_back(p.x, p.y);
  return cells;
}

// Uses a fresh finder for each search, on a map fixed at 5 by 5.
std::optional<std::vector<Point>> Search(const Cells& walkable, std::pair<int, int> start,
                                         std::pair<int, int> end) {
  FindPath finder;
  return finder.FindWay(Point(start.first, start.second, 0, 0, nullptr),
                        Point(end.first, end.second, 0, 0, nullptr), MapOf(5, 5, walkable));
}

TEST(FindPathTest, ShortestWalkableWays) {
  struct Case {
    const char* name;
    Cells walkable;
    std::pair<int, int> start;
    std::pair<int, int> end;
    Cells path;
  };
  const Case cases[] = {
      {"next to the end", {{1, 1}, {2, 1}}, {1, 1}, {2, 1}, {{1, 1}, {2, 1}}},
      {"start on the end", {{3, 3}}, {3, 3}, {3, 3}, {{3, 3}}},
      // (x, y + 1) is examined before (x + 1, y); both have the same F, the earlier wins.
      {"tie goes to the earlier node",
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
       {0, 0},
       {1, 1},
       {{0, 0}, {0, 1}, {1, 1}}},
      {"around a U",
       {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}},
       {0, 0},
       {2, 0},
       {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
      {"past a blocked cell",
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}},
       {0, 0},
       {2, 0},
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Search(c.walkable, c.start, c.end);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(CellsOf(*path), c.path);
    // Each step adds 10 to G: the U path has 7 cells, so its end has G 60, and a start already on
    // the end has 0.
    EXPECT_EQ(path->back().G, 10 * static_cast<int>(c.path.size() - 1));
  }
}

TEST(FindPathTest, UnreachableEndIsLoggedAndGivesNone) {
  engine::LogCapture log;
  EXPECT_FALSE(Search({{0, 0}, {2, 0}}, {0, 0}, {2, 0}).has_value());
  // Column 7 lies outside the 5-column map, unlike the gap at (1, 0) in the search above.
  EXPECT_FALSE(Search({{0, 0}}, {0, 0}, {7, 0}).has_value());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能到达目的地!!!!!!!!!!!!!!!!!!"));
}

// The group of an L-shaped chain: each member's steps to the tapped end, through group cells only.
TEST(FindPathTest, TilesOfAnLShapedChain) {
  std::vector<std::unique_ptr<CellItem>> tiles;
  for (const auto& [x, y] : Cells{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}) {
    tiles.push_back(std::make_unique<CellItem>());
    tiles.back()->x = x;
    tiles.back()->y = y;
  }
  const CellItem& end = *tiles.back();
  // The group leaves out the tapped end, which is passed separately, yet paths must still reach
  // it.
  const std::vector<CellItem*> group{tiles[0].get(), tiles[1].get(), tiles[2].get(),
                                     tiles[3].get()};
  // From (0, 0) the way runs through (0, 1), (0, 2) and (1, 2) to (2, 2), which is 4 steps; each
  // later tile is one step nearer.
  const size_t steps[] = {4, 3, 2, 1};
  FindPath finder;
  for (size_t i = 0; i < group.size(); ++i) {
    SCOPED_TRACE(i);
    const auto path = finder.FindWay(*group[i], end, group, 5, 5);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size() - 1, steps[i]);
    EXPECT_EQ(path->front().x, group[i]->x);
    EXPECT_EQ(path->back().y, 2);
  }
  // Four searches shared this finder, yet its list holds just five entries, matching the four
  // group tiles plus the end, so entries do not pile up between searches.
  EXPECT_EQ(finder.list.size(), 5u);
}

}  // namespace
