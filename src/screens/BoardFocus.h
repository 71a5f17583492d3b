#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/object/Node.h"
#include "engine/object/Object.h"

class BaseItem;
class IBoardScreen;
struct CellItem;

// The board's keyboard highlight (the screen's `focusTran`): for the keyboard the board is one
// widget, a grid, entered at the guide finger's tile or the centre. The highlight follows the
// focused tile; when the keyboard taps, it stays on that cell through the turn and the focus then
// comes back to the tile nearest it, unless the player has put the focus elsewhere meanwhile.
class BoardFocus {
 public:
  explicit BoardFocus(IBoardScreen& screen);
  BoardFocus(const BoardFocus&) = delete;
  BoardFocus& operator=(const BoardFocus&) = delete;

  // Each frame: the board as the first focus stop, the held cell given back once the board is
  // free, and the highlight kept over its target.
  void LateUpdate();
  // The highlight follows `target` until it is hidden or gone (nullptr hides it).
  void Show(engine::Node* target);
  // Hides the highlight if it is on `target`; while a keyboard turn plays it waits on its cell.
  void Hide(const engine::Node& target);
  // The finger's button on a guide board, else the tile nearest the centre.
  engine::Node* EntryTarget();
  // A tile was tapped: a keyboard tap holds its cell.
  void OnItemClicked(const CellItem& item);

 private:
  // Ends a keyboard turn's hold: the focus goes to the tile nearest the held cell, unless the
  // player has put it elsewhere.
  void RestoreFocus();
  // The shown tile nearest the cell (the one on it first); nullptr on an empty board.
  BaseItem* NearestTile(glm::ivec2 cell) const;

  IBoardScreen& screen_;
  engine::Handle<engine::Node> focusTarget_;
  // The cell (column, row) the highlight holds while a keyboard turn plays.
  std::optional<glm::ivec2> keptCell_;
};
