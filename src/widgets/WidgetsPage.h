#pragma once

#include "engine/object/Component.h"

// The developer page "Widgets": starts what code drives on it (value animations, countdowns)
// and replays the value animations every few seconds. It drives UIComponentAnim once a frame.
class WidgetsPage : public engine::Component {
 public:
  // Seconds between two rounds of value animations (each runs for 2.5 s).
  static constexpr float kRound = 3.0f;

  void Start() override;
  void Update() override;

 private:
  // Starts the value animations of round `round` (even: up, odd: down).
  void StartRound(int round);
  void StartTimers();
  void WrapMover();

  float elapsed_ = 0;
  int round_ = 0;
};
