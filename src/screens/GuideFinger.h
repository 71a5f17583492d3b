#pragma once

class GamePanel;

// The guide levels' finger (the screen's `fingerParent`, `fingerTran` and `fingerBtn`): placed on
// every new board at the cell (GamePanel::kFingerX, kFingerY) and shown only on a guide board,
// drawn above the grid; its button plays the tile that stands on that cell when it is clicked.
class GuideFinger {
 public:
  explicit GuideFinger(GamePanel& panel);
  GuideFinger(const GuideFinger&) = delete;
  GuideFinger& operator=(const GuideFinger&) = delete;

  // GamePanel::ShowFinger: places the finger for the board as it now stands.
  void Show();
  // Shows or hides it where it was placed.
  void ShowOrHide(bool isShow);

 private:
  GamePanel& panel_;
};
