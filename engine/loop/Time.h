#pragma once

#include <cstdint>

namespace engine {

// Frame time as the running app measured it. Scaled readings follow the time scale; unscaled
// ones do not. Inside FixedUpdate, DeltaTime is the fixed step.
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

 private:
  friend class App;
  struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedUpdate = false;
  };
  static State& Current();
};

}  // namespace engine
