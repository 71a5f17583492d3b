#pragma once

#include "screens/BoardLink.h"

// The board screen as the knapsack skill's window works on it.
class IKnapBoard {
 public:
  virtual ~IKnapBoard() = default;
  // The skill's wait is over, however the window went.
  virtual void EndKnapsack() = 0;
};

using KnapBoardLink = BoardLink<IKnapBoard>;
