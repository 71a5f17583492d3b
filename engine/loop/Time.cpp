#include "engine/loop/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::Current() {
  static State state;
  return state;
}

float Time::DeltaTime() {
  const State& s = Current();
  return s.inFixedUpdate ? kFixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return Current().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
  return Current().time;
}
double Time::UnscaledTime() {
  return Current().unscaledTime;
}
float Time::TimeScale() {
  return Current().timeScale;
}
void Time::SetTimeScale(float scale) {
  Current().timeScale = std::max(0.0f, scale);
}
int64_t Time::FrameCount() {
  return Current().frameCount;
}

}  // namespace engine
