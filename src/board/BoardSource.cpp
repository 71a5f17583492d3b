/*
 * Supplies the values a board starts from: a guide level's list out of a text asset, or a saved
 * board mended to the size asked for. LoadGuideList accepts a list as a whole or reports the
 * reason and returns none. Mend copies the records into a Grid, drops the ones that do not fit,
 * lets Refill fill cells as a turn would, and turns the grid back into records. No state is kept
 * between calls.
 */
#include "board/BoardSource.h"

#include <algorithm>
#include <memory>

#include "board/DetailType.h"
#include "board/RefillCandidates.h"
#include "engine/app/Random.h"
#include "engine/log/Log.h"
#include "res/Asset.h"
#include "res/ResourceMgr.h"
#include "util/text/StringUtil.h"

namespace {

// The upper limit shuts out dollar tiles, whose kind lies above 2048.
bool IsNumberKind(int value) {
  return IsDetailType(value) && value <= static_cast<int>(DetailType::Number2048);
}

}  // namespace

std::string BoardSource::GuideAssetName(int level) {
  return "Level" + std::to_string(level);
}

std::optional<std::vector<int>> BoardSource::LoadGuideList(int level, int cells) {
  const std::string name = GuideAssetName(level);
  // Every refusal goes through here, so each one leaves an error line and an empty result, on
  // which CreateBoard falls back to random values.
  const auto fail = [&name](const std::string& why) -> std::optional<std::vector<int>> {
    engine::Log::Error("guide board " + name + ": " + why + "; a random board is played instead");
    return std::nullopt;
  };
  const std::shared_ptr<TextAsset> asset = ResourceMgr::Instance().Load<TextAsset>(name);
  if (asset == nullptr)
    return fail("missing");
  const std::optional<std::vector<int>> list = StringUtil::ToList<int>(asset->text);
  if (!list || list->empty())
    return fail("not a JSON list of kinds");
  if (static_cast<int>(list->size()) != cells) {
    return fail(std::to_string(list->size()) + " kinds, not " + std::to_string(cells));
  }
  // One bad kind rejects the whole list, so a guide board is not played with holes.
  for (const int kind : *list) {
    if (!IsNumberKind(kind))
      return fail("kind " + std::to_string(kind) + " is not one of 2..2048");
  }
  return list;
}

namespace {

// A board as kinds by cell, row by row; 0 is an empty cell.
struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<int> kinds;

  // No bounds check: callers must test column and row first.
  int& At(int c, int r) { return kinds[static_cast<size_t>(r * columns + c)]; }
  int At(int c, int r) const { return kinds[static_cast<size_t>(r * columns + c)]; }

  // Some tile has a neighbour of its own kind: a tap can merge.
  bool CanMerge() const {
    // Looks right and down only, which still meets every neighbouring pair once. Empty cells are
    // skipped so that two of them do not count as a pair.
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        const int kind = At(c, r);
        if (kind != 0 &&
            ((c + 1 < columns && At(c + 1, r) == kind) || (r + 1 < rows && At(c, r + 1) == kind)))
          return true;
      }
    }
    return false;
  }
  // Returns 0 for a grid without tiles; Refill raises that to 2 before it asks for candidates.
  int Smallest() const {
    int smallest = 0;
    for (const int kind : kinds) {
      if (kind != 0 && (smallest == 0 || kind < smallest))
        smallest = kind;
    }
    return smallest;
  }

  // Fills the cells `fill` marks as a turn's refill fills removed cells: in each column the tiles
  // above them fall as far as there are such cells below, and as many new tiles, drawn from the
  // candidates of the board's smallest tile, enter at the top. How many were filled.
  int Refill(const std::vector<bool>& fill) {
    const std::vector<int> candidates = RefillCandidates(std::max(Smallest(), 2));
    const auto marked = [&](int c, int r) { return fill[static_cast<size_t>(r * columns + c)]; };
    int filled = 0;
    for (int c = 0; c < columns; ++c) {
      std::vector<int> column(static_cast<size_t>(rows), 0);
      int n = 0;
      // Walks upwards with n counting the marked cells passed so far, which is how far the next
      // tile falls. With rows 1 and 3 of five marked, row 4 stays, row 2 goes to 3, row 0 goes to
      // 2, and new tiles take rows 1 and 0. An unmarked empty cell writes nothing and moves down
      // as a gap.
      for (int r = rows - 1; r >= 0; --r) {
        if (marked(c, r))
          ++n;
        else if (At(c, r) != 0)
          column[static_cast<size_t>(r + n)] = At(c, r);
      }
      for (int i = 0; i < n; ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        column[static_cast<size_t>(n - 1 - i)] = candidates[static_cast<size_t>(pick)];
      }
      for (int r = 0; r < rows; ++r)
        At(c, r) = column[static_cast<size_t>(r)];
      filled += n;
    }
    return filled;
  }
};

}  // namespace

std::vector<ItemInfo> BoardSource::Mend(const std::vector<ItemInfo>& itemInfos, int columns,
                                        int rows, std::vector<std::string>* notes) {
  const auto note = [notes](std::string text) {
    if (notes != nullptr)
      notes->push_back(std::move(text));
  };
  // An empty list stays empty on purpose: CreateCells reads it as a request for a random board.
  if (itemInfos.empty() || columns <= 0 || rows <= 0)
    return itemInfos;
  Grid grid{columns, rows, std::vector<int>(static_cast<size_t>(columns) * rows, 0)};
  // Cells whose entries were all dropped.
  std::vector<bool> lost(grid.kinds.size(), false);
  bool dropped = false;
  for (size_t i = 0; i < itemInfos.size(); ++i) {
    const ItemInfo& info = itemInfos[i];
    const int kind = static_cast<int>(info.itemDetailType);
    const std::string entry = "entry " + std::to_string(i) + " (kind " + std::to_string(kind) +
                              " at (" + std::to_string(info.x) + ", " + std::to_string(info.y) +
                              "))";
    // Tested before the other cases because they index the grid with this cell.
    if (info.x < 0 || info.x >= columns || info.y < 0 || info.y >= rows) {
      note(entry + " lies outside the board; dropped");
      dropped = true;
    } else if (grid.At(info.x, info.y) != 0) {
      note(entry + " shares its cell with an earlier entry; dropped");
      dropped = true;
    } else if (!IsNumberKind(kind)) {
      note(entry + " is no number tile; dropped");
      dropped = true;
      lost[static_cast<size_t>(info.y * columns + info.x)] = true;
    } else {
      grid.At(info.x, info.y) = kind;
    }
  }
  int filled = grid.Refill(lost);
  // Cells that never had an entry stay empty while the board plays on.
  if (!grid.CanMerge()) {
    std::vector<bool> empty(grid.kinds.size(), false);
    for (size_t i = 0; i < empty.size(); ++i)
      empty[i] = grid.kinds[i] == 0;
    filled += grid.Refill(empty);
  }
  // With nothing repaired the caller gets its own records back in their own order, not the column
  // order built below.
  if (!dropped && filled == 0)
    return itemInfos;
  if (filled > 0) {
    note(std::to_string(filled) +
         (filled == 1 ? " cell without a tile is" : " cells without a tile are") +
         " filled as a turn's refill fills a cell");
  }
  std::vector<ItemInfo> mended;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      // Cells that are still empty get no record, so they stay empty on the board as well.
      if (const int kind = grid.At(c, r); kind != 0)
        mended.emplace_back(static_cast<DetailType>(kind), c, r);
    }
  }
  return mended;
}
