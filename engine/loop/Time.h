#pragma once

#include <cstdint>

namespace engine {

// One app's frame time, kept by its frame loop.
struct Clock {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedUpdate = false;
};

// Frame time as the running app measured it (all zero while no app runs). Scaled readings follow
// the time scale; unscaled ones do not. Inside FixedUpdate, DeltaTime is the fixed step.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Scaled seconds since the app started.
  static double TimeSinceStart();
  static double UnscaledTime();
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
};

}  // namespace engine
