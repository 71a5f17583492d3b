#pragma once

// Fixed values of the game.
class GlobalCfg {
 public:
  // Not consulted by any rule.
  static constexpr bool isDebug = false;
  // The amount of one dollar tile of a guide level.
  static constexpr int guideGold = 50;
};
