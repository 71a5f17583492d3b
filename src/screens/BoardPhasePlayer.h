#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/BoardTurn.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

class IBoardScreen;

// Plays each phase of the board's turns on the board screen's tiles with tweens: a new board's
// rows dropping in, the collapse waves, the drop and the refill. When every tile a phase moves has
// landed (or lost its node) it tells the board once, on a later frame than the start.
class BoardPhasePlayer {
 public:
  explicit BoardPhasePlayer(IBoardScreen& screen);
  BoardPhasePlayer(const BoardPhasePlayer&) = delete;
  BoardPhasePlayer& operator=(const BoardPhasePlayer&) = delete;

  // BoardHost::PlayPhase: false when the phase has nothing to play or a tile it moves has no view.
  bool Play(const BoardTurn& turn);

 private:
  template <class List>
  bool HasViews(const List& list) const;
  size_t AddMotion(engine::Node& node);
  // Marks the motion landed; true when it was the running phase's last.
  bool Landed(uint64_t phase, size_t motion);
  // Ends the phase once, if it is still the running one.
  void EndPhase(uint64_t phase);
  engine::Routine WatchPhase(uint64_t phase, bool endOnLanding);
  void PlayEntry();
  void PlayCollapse(const BoardTurn& turn);
  void PlayDrop(const BoardTurn& turn);
  void PlayRefill(const BoardTurn& turn);

  IBoardScreen& screen_;
  // The running phase's motions, one per tile it moves: landed when the tile's tween completes,
  // lost when its delayed start found the tile gone (or, seen by WatchPhase, its node died).
  struct Motion {
    engine::Handle<engine::Node> node;
    bool landed = false;
    bool lost = false;
  };
  std::vector<Motion> motions_;
  // Counts the phases played, so that a late callback of an earlier phase changes nothing.
  uint64_t phase_ = 0;
  bool phaseEnded_ = false;
};
