#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object/World.h"
#include "engine/routine/Routine.h"

namespace engine {

// The frame loop. One frame = input hooks -> finished asset loads -> Start -> fixed steps ->
// Update -> routines -> tween hooks -> LateUpdate -> deferred destroys -> render hooks.
// The caller feeds each frame its unscaled delta: measured real time (capped) in a window, a
// fixed simulated step under automation and in tests.
class App {
 public:
  enum class Phase { Input, Tweens, Render };
  using HookId = int;

  // A real frame longer than this counts as this long, so a stall does not fast-forward play.
  static constexpr double kMaxRealDelta = 0.25;

  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Current();
  World& GetWorld() { return world_; }
  RoutineScheduler& Routines() { return routines_; }

  void Step(double unscaledDelta);

  // Pause and resume reach every component's OnApplicationPause, once per change.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // OnApplicationQuit reaches every component once; the caller then ends the loop.
  void Quit();
  bool QuitRequested() const { return quit_; }

  // Hooks run in the order added; a hook added while its phase runs waits for the next frame.
  HookId AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

 private:
  struct Hook {
    HookId id = 0;
    Phase phase = Phase::Input;
    std::function<void()> run;
  };
  void RunHooks(Phase phase);

  // Before the world: routines end after the components that own them.
  RoutineScheduler routines_;
  World world_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quit_ = false;
  App* previous_ = nullptr;
};

}  // namespace engine
