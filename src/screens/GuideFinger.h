#pragma once

class IBoardScreen;

// The guide levels' finger (the screen's `fingerParent`, `fingerTran` and `fingerBtn`): placed on
// every new board at the cell (IBoardScreen::kFingerX, kFingerY) and shown only on a guide board,
// drawn above the grid; its button plays the tile that stands on that cell when it is clicked.
class GuideFinger {
 public:
  explicit GuideFinger(IBoardScreen& screen);
  GuideFinger(const GuideFinger&) = delete;
  GuideFinger& operator=(const GuideFinger&) = delete;

  // Places the finger for the board as it now stands.
  void Show();
  // Shows or hides it where it was placed.
  void ShowOrHide(bool isShow);

 private:
  IBoardScreen& screen_;
};
