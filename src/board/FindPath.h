#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/Point.h"

struct CellItem;

// Walkable cells of a search, a grid of `rows` x `columns` bytes: 1 for a cell that may be entered.
class WalkMap {
 public:
  WalkMap() = default;
  WalkMap(int columns, int rows) { Reset(columns, rows); }

  // All cells 0.
  void Reset(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Contains(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
  }
  // 0 outside the grid.
  uint8_t At(int column, int row) const {
    return Contains(column, row) ? cells_[Index(column, row)] : 0;
  }
  // The cell row * Columns() + column, which must be inside the grid.
  uint8_t AtIndex(size_t index) const { return cells_[index]; }
  // Ignored outside the grid.
  void Set(int column, int row, uint8_t value) {
    if (Contains(column, row))
      cells_[Index(column, row)] = value;
  }

 private:
  size_t Index(int column, int row) const { return static_cast<size_t>(row * columns_ + column); }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<uint8_t> cells_;
};

// Shortest paths through a tap's group to the tapped tile: a best-first grid search over edge
// neighbours. The board owns one; its working lists are reused, so searches on one finder must
// not overlap.
class FindPath {
 public:
  // The path from `start`'s cell to `end`'s cell through the cells of `remove` and of `end`, both
  // ends included, on a board of `columns` x `rows`; none (and an error line) when `end` is out of
  // reach. A path's nodes keep cells and costs, not their father links.
  std::optional<std::vector<Point>> FindWay(const CellItem& start, const CellItem& end,
                                            const std::vector<CellItem*>& remove, int columns,
                                            int rows);
  // The search itself, bounded by the map.
  std::optional<std::vector<Point>> FindWay(const Point& start, const Point& end,
                                            const WalkMap& map);

  // The first open node with the smallest F; ties go to the earlier node. None when open is empty.
  Point* GetMinFFromOpenList();
  bool IsInOpenList(int column, int row) const;
  bool IsInCloseList(int column, int row) const;
  Point* GetPointFromOpenList(int column, int row);
  Point* GetPointFromCloseList(int column, int row);
  static int GetG(const Point& p);
  static int GetH(const Point& p, const Point& end);
  // Within a search: opens or improves p's walkable edge neighbours, in the order (x-1, y),
  // (x, y-1), (x, y+1), (x+1, y). Nothing for a p outside the search's walkable cells.
  void CheckP8(Point& p, const WalkMap& map, const Point& start, const Point& end);
  static bool IsBar(const Point& p, const WalkMap& map);

  int x = 5;
  int y = 5;
  // Open nodes in the order they were added or last improved.
  std::vector<Point*> Open_List;
  std::vector<Point*> Close_List;
  // The walkable tiles of the last search: the group, then the end tile.
  std::vector<const CellItem*> list;

 private:
  // Bar: not walkable; None: walkable and not reached yet.
  enum class Place : uint8_t { Bar, None, Open, Closed };

  size_t MinFIndex() const;
  // The index of a cell of the search's map (`x` by `y`) in the bordered grid of places_.
  size_t CellIndex(int column, int row) const;
  Place PlaceOf(int column, int row) const;

  // The node of each cell of the map: a cell never has more than one node in the two lists.
  std::vector<Point> nodes_;
  // Per cell, in the map framed by a border of bars: walkable or not, and whether its node is open
  // or closed, so that membership costs no walk of the lists.
  std::vector<Place> places_;
  WalkMap map_;
};
