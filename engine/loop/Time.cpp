/*
 * Answers time queries from the current app's clock, looked up anew on each call, so the same call
 * reads another app's time once that app's context is current.
 */
#include "engine/loop/Time.h"

#include <algorithm>

#include "engine/loop/App.h"

namespace engine {
namespace {

// The time scale reads 1 here, the default of Clock.
constexpr Clock kStopped{};

const Clock& Reading() {
  const App* app = App::Current();
  return app != nullptr ? app->GetClock() : kStopped;
}

}  // namespace

float Time::DeltaTime() {
  const Clock& c = Reading();
  return c.inFixedUpdate ? kFixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return Reading().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
  return Reading().time;
}
double Time::UnscaledTime() {
  return Reading().unscaledTime;
}
float Time::TimeScale() {
  return Reading().timeScale;
}
// A negative scale becomes 0; without a current app the call does nothing.
void Time::SetTimeScale(float scale) {
  if (App* app = App::Current())
    app->GetClock().timeScale = std::max(0.0f, scale);
}
int64_t Time::FrameCount() {
  return Reading().frameCount;
}

}  // namespace engine
