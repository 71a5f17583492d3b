#pragma once

#include "board/DetailType.h"
#include "board/ItemInfo.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "res/IReuse.h"

class BoardModel;
struct CellItem;

// A tile on the board: the view of one CellItem of the board model, taken from the object pool
// under its template's name and given back when it leaves the board. Its button's clicks reach
// OnButtonClick, which hands the tap to the board. Every tile operation goes through the board
// model it is bound to, which tells the board's host to mirror the change here; an unbound tile
// does nothing.
class BaseItem : public engine::Component, public IReuse {
 public:
  DetailType detailType = DetailType{};
  int x = -1;
  int y = -1;
  engine::Handle<engine::Image> bgImg;
  engine::Handle<engine::Label> textName;
  engine::Handle<engine::Node> rectTran;

  void OnCreate() override;

  virtual void Init() {}
  // Keeps the record's kind and cell and stands at that cell.
  virtual void Show(const ItemInfo& info);
  // Forwards the tap to the board, which decides it whole (BoardModel::Tap).
  virtual void OnButtonClick();
  // Hands the tap to a waiting skill; true when one took it.
  bool IsSkilling();
  void Spawn() override {}
  void Unspawn() override { EndFeedback(); }
  // Gives the tile back: it leaves the board and returns to the pool.
  void EnterPool();

  int Id() const { return static_cast<int>(detailType); }
  // Stands at (column, row) on the screen; the cell stays.
  void SetPosByXY(int column, int row);
  // A new cell, at once.
  void SetPos(int column, int row);
  // A new kind at the same cell.
  void Show(int value);

  // The model's tile this one shows and its board; none while it is in the pool.
  CellItem* Cell() const { return cell_; }
  BoardModel* Board() const { return board_; }
  void Bind(BoardModel* board, CellItem* cell) {
    board_ = board;
    cell_ = cell;
  }
  // Takes the model's cell and stands at it.
  void SyncCell();

  // Feedback that changes nothing on the board, each under 0.3 s and replacing the one before:
  // a tap that does nothing shakes the tile sideways (it stops as soon as a turn moves tiles);
  // the tile that grows pops up and back.
  void Shake();
  void Pop();

  static constexpr float kShakeTime = 0.25f;
  static constexpr float kPopTime = 0.2f;
  static constexpr float kPopScale = 1.15f;

 private:
  // Ends the running feedback where it would end.
  void EndFeedback();
  // Ends a shake at once, the tile at `cell`, without running it to its end.
  void StopShake(glm::vec2 cell);

  BoardModel* board_ = nullptr;
  CellItem* cell_ = nullptr;
  engine::Handle<engine::Tween> feedback_;
};
