#pragma once

// A node of the grid search. G counts 10 per step (14 for a diagonal one, which the search never
// makes); H counts whole cells to the end, so F = G + H orders nodes by steps first and breaks ties
// towards the end.
struct Point {
  int y = 0;
  int x = 0;
  int G = 0;
  int H = 0;
  // The node this one was reached from; none for the start. Valid only until the next search.
  const Point* father = nullptr;

  Point() = default;
  Point(int column, int row, int g, int h, const Point* from)
      : y(row), x(column), G(g), H(h), father(from) {}

  int F() const { return G + H; }
};
