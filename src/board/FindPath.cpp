/*
 * Finds a way through a grid with an A* search that steps in four directions. The tile overload
 * turns the removed tiles and the goal into a map of walkable cells and passes it to the point
 * overload, which searches and returns the path from start to end. Point records live in nodes_,
 * one per cell; the open and closed lists point into it, and places_ tells which list a cell is
 * in. A new search overwrites the state of the last.
 */
#include "board/FindPath.h"

#include <algorithm>
#include <cstdlib>

#include "board/CellItem.h"
#include "engine/log/Log.h"

namespace {

constexpr int kStepCost = 10;
constexpr int kDiagonalCost = 14;

}  // namespace

void WalkMap::Reset(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(static_cast<size_t>(columns_ * rows_), 0);
}

// Only the removed tiles and the goal are walkable, so the path can't cross a tile that stays. The
// start is opened whatever the map says.
std::optional<std::vector<Point>> FindPath::FindWay(const CellItem& start, const CellItem& end,
                                                    const std::vector<CellItem*>& remove,
                                                    int columns, int rows) {
  list.assign(remove.begin(), remove.end());
  list.push_back(&end);
  x = columns;
  y = rows;
  map_.Reset(x, y);
  for (const CellItem* item : list)
    map_.Set(item->x, item->y, 1);
  return FindWay(Point(start.x, start.y, 0, 0, nullptr), Point(end.x, end.y, 0, 0, nullptr), map_);
}

std::optional<std::vector<Point>> FindPath::FindWay(const Point& start, const Point& end,
                                                    const WalkMap& map) {
  x = map.Columns();
  y = map.Rows();
  Open_List.clear();
  Close_List.clear();
  // A border of bars around the map spares the neighbour scan its bounds checks.
  const size_t cellCount = static_cast<size_t>((x + 2) * (y + 2));
  // Grown before anything is pushed, since a resize could move the records the lists point to. Old
  // records may stay: each is rewritten before its cell is marked open.
  if (nodes_.size() < cellCount)
    nodes_.resize(cellCount);
  places_.assign(cellCount, Place::Bar);
  for (int row = 0; row < y; ++row) {
    for (int column = 0; column < x; ++column) {
      if (map.At(column, row) != 0)
        places_[CellIndex(column, row)] = Place::None;
    }
  }

  if (map.Contains(start.x, start.y) && map.Contains(end.x, end.y)) {
    const size_t startCell = CellIndex(start.x, start.y);
    Point* first = &nodes_[startCell];
    *first = Point(start.x, start.y, start.G, start.H, nullptr);
    Open_List.push_back(first);
    places_[startCell] = Place::Open;
    const size_t endCell = CellIndex(end.x, end.y);
    // Stops once the end is opened, without expanding it. When start and end are the same cell,
    // the loop never runs and the path is that one cell.
    while (places_[endCell] != Place::Open && !Open_List.empty()) {
      const size_t best = MinFIndex();
      Point* p = Open_List[best];
      Open_List.erase(Open_List.begin() + static_cast<std::ptrdiff_t>(best));
      Close_List.push_back(p);
      places_[CellIndex(p->x, p->y)] = Place::Closed;
      CheckP8(*p, map, start, end);
    }
  }

  const Point* q = GetPointFromOpenList(end.x, end.y);
  if (q == nullptr) {
    engine::Log::Error("不能到达目的地!!!!!!!!!!!!!!!!!!");
    return std::nullopt;
  }
  // Fathers lead from the end back to the start, so the length is counted first and the path
  // filled from its back. The copies drop their father because the next search reuses the records.
  size_t length = 0;
  for (const Point* node = q; node != nullptr; node = node->father)
    ++length;
  std::vector<Point> path(length);
  for (const Point* node = q; node != nullptr; node = node->father) {
    path[--length] = Point(node->x, node->y, node->G, node->H, nullptr);
  }
  return path;
}

Point* FindPath::GetMinFFromOpenList() {
  return Open_List.empty() ? nullptr : Open_List[MinFIndex()];
}

// The strict comparison keeps the earliest of equal points, so list order decides ties. An empty
// list gives 0, so callers check for that first.
size_t FindPath::MinFIndex() const {
  size_t choice = 0;
  for (size_t i = 1; i < Open_List.size(); ++i) {
    if (Open_List[i]->F() < Open_List[choice]->F())
      choice = i;
  }
  return choice;
}

bool FindPath::IsInOpenList(int column, int row) const {
  return PlaceOf(column, row) == Place::Open;
}

bool FindPath::IsInCloseList(int column, int row) const {
  return PlaceOf(column, row) == Place::Closed;
}

Point* FindPath::GetPointFromOpenList(int column, int row) {
  if (!IsInOpenList(column, row))
    return nullptr;
  return &nodes_[CellIndex(column, row)];
}

Point* FindPath::GetPointFromCloseList(int column, int row) {
  if (!IsInCloseList(column, row))
    return nullptr;
  return &nodes_[CellIndex(column, row)];
}

int FindPath::GetG(const Point& p) {
  if (p.father == nullptr)
    return 0;
  const bool straight = p.x == p.father->x || p.y == p.father->y;
  return p.father->G + (straight ? kStepCost : kDiagonalCost);
}

int FindPath::GetH(const Point& p, const Point& end) {
  return std::abs(p.x - end.x) + std::abs(p.y - end.y);
}

void FindPath::CheckP8(Point& p, const WalkMap& /*map*/, const Point& /*start*/, const Point& end) {
  if (PlaceOf(p.x, p.y) == Place::Bar)
    return;
  // The cells around p that share exactly one coordinate with it, by column, then by row. The
  // map's entries were copied into places_ when the search began.
  const int columns[] = {p.x - 1, p.x, p.x, p.x + 1};
  const int rows[] = {p.y, p.y - 1, p.y + 1, p.y};
  const size_t center = CellIndex(p.x, p.y);
  const size_t stride = static_cast<size_t>(x + 2);
  // Same order as `columns` and `rows`. On a map 5 wide the stride is 7: cell (0, 0) has index 8,
  // and its left and upper neighbours, 7 and 1, are border bars.
  const size_t cells[] = {center - 1, center - stride, center + stride, center + 1};
  for (int i = 0; i < 4; ++i) {
    const size_t cell = cells[i];
    const Place place = places_[cell];
    if (place == Place::Bar || place == Place::Closed)
      continue;
    Point* node = &nodes_[cell];
    if (place == Place::Open) {
      if (p.G + kStepCost < node->G) {
        Open_List.erase(std::find(Open_List.begin(), Open_List.end(), node));
        node->father = &p;
        node->G = p.G + kStepCost;
        Open_List.push_back(node);
      }
      continue;
    }
    *node = Point(columns[i], rows[i], 0, 0, &p);
    // GetG reads the father, so the point must be linked to p first: a father with G 20 gives 30.
    node->G = GetG(*node);
    node->H = GetH(*node, end);
    Open_List.push_back(node);
    places_[cell] = Place::Open;
  }
}

bool FindPath::IsBar(const Point& p, const WalkMap& map) {
  return map.At(p.x, p.y) == 0;
}

size_t FindPath::CellIndex(int column, int row) const {
  return static_cast<size_t>((row + 1) * (x + 2) + column + 1);
}

FindPath::Place FindPath::PlaceOf(int column, int row) const {
  if (column < 0 || column >= x || row < 0 || row >= y)
    return Place::Bar;
  return places_[CellIndex(column, row)];
}
