/*
 * Works out new cells without moving a tile: it brings the smallest tiles into the top rows,
 * orders them there, then shuffles the lower tiles below the two largest kinds. An index means the
 * same tile in sorted and cells.
 */
#include "board/RefreshSkill.h"

#include <algorithm>

#include "util/math/Utils.h"

std::optional<std::vector<RefreshSkill::Cell>> RefreshSkill::Plan(
    const std::vector<CellItem*>& sorted, int columns) {
  std::vector<Cell> cells;
  cells.reserve(sorted.size());
  for (const CellItem* item : sorted)
    cells.push_back({item->x, item->y});

  const size_t smallest = std::min(kSmallestCount, sorted.size());
  std::vector<size_t> leaving, arriving;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const bool top = cells[i].y < kTopRows;
    if (top && i >= smallest)
      leaving.push_back(i);
    if (!top && i < smallest)
      arriving.push_back(i);
  }
  if (leaving.size() != arriving.size())
    return std::nullopt;
  // Each larger tile in the top rows takes a small tile's lower cell, so that cell is not lost
  // when the small tiles' cells are overwritten next.
  for (size_t j = 0; j < leaving.size(); ++j)
    std::swap(cells[leaving[j]], cells[arriving[j]]);
  for (size_t j = 0; j < smallest; ++j) {
    // With 5 columns, index 7 lands at column 2, row 1.
    const int index = static_cast<int>(j);
    cells[j] = {index % columns, index / kRowLength};
  }

  std::vector<size_t> lower;
  std::vector<int> kinds;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (cells[i].y < kTopRows)
      continue;
    lower.push_back(i);
    if (std::find(kinds.begin(), kinds.end(), sorted[i]->Id()) == kinds.end())
      kinds.push_back(sorted[i]->Id());
  }
  // Lower kinds 4, 8, 16 and 32 give a threshold of 16, so 4s and 8s may move; with two kinds
  // nothing would lie below the threshold.
  if (kinds.size() < 3)
    return cells;
  std::sort(kinds.begin(), kinds.end());
  const int threshold = kinds[kinds.size() - 2];
  std::vector<size_t> candidates;
  for (size_t i : lower) {
    if (sorted[i]->Id() < threshold)
      candidates.push_back(i);
  }
  if (candidates.size() < 2)
    return cells;
  std::vector<Cell> recorded;
  for (size_t i : candidates)
    recorded.push_back(cells[i]);
  // Shuffling the indices against cells recorded beforehand gives a permutation, so two tiles
  // cannot get the same cell.
  Utils::Shuffle(candidates);
  for (size_t j = 0; j < candidates.size(); ++j)
    cells[candidates[j]] = recorded[j];
  return cells;
}
