#pragma once

#include <map>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/object/Node.h"
#include "engine/object/Object.h"

class BaseItem;
class IBoardScreen;
struct CellItem;

// The board screen's tiles: one pooled tile node under `grid` per tile of the model ("NumberItem"
// or "DollarItem"), bound to the board, following each change the model reports, with the
// feedback of a merge and of a refused tap.
class BoardTiles {
 public:
  explicit BoardTiles(IBoardScreen& screen);
  BoardTiles(const BoardTiles&) = delete;
  BoardTiles& operator=(const BoardTiles&) = delete;

  // The tile node of a model tile; nullptr when it has none (a broken tile template).
  BaseItem* ItemOf(const CellItem* cell) const;
  // A tile node from the pool for the new model tile, standing at its cell.
  void Load(CellItem& item);
  // The tile shakes, with the refusal's sound.
  void Refuse(CellItem& item);
  void Show(CellItem& item);
  // The grown tile pops, with the merge sound.
  void Merge(CellItem& item);
  void Move(CellItem& item);
  void Hide(CellItem& item);
  // The tile node goes back to the pool.
  void GiveBack(CellItem& item);
  // Where the tile node stands; none without one.
  std::optional<glm::vec3> WorldPos(const CellItem& item) const;
  // Lets every tile node go of the board (they may outlive it in the pool).
  void UnbindAll();

 private:
  engine::Node& GridNode() const;

  IBoardScreen& screen_;
  std::map<const CellItem*, engine::Handle<BaseItem>> items_;
};
