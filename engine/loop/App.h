#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Context.h"
#include "engine/loop/Time.h"
#include "engine/object/EventList.h"
#include "engine/object/World.h"
#include "engine/routine/Routine.h"

namespace engine {

// The frame loop. One frame = input hooks -> service hooks (finished loads, audio, network) ->
// Start -> fixed steps -> Update -> routines -> tween hooks -> LateUpdate -> deferred destroys ->
// render hooks. The caller feeds each frame its unscaled delta: measured real time in a window, a
// fixed simulated step under automation and in tests.
//
// The idle rule: after a frame the caller asks IdleWait() how long it may wait for input before
// the next frame. Anything that changes on its own keeps the loop awake: a hook's busy test (a
// module with work in flight), routines, components not started yet, and requests for a frame
// (now, or at a later time for timed work such as a periodic save).
//
// An app owns its engine context: its clock, world and routines, and every module's part made
// while it lives. It makes the context current when it is made and while it steps; when it ends,
// the context current before it comes back. So two apps can live side by side, each with its own
// clock, input and store. It starts from the setup of the context current when it is made (the
// runner's, a test's: folders, settings prefix, seed); what changes on either later stays there.
class App {
 public:
  enum class Phase { Input, Services, Tweens, Render };
  using HookId = int;

  // A real frame longer than this counts as this long, so a stall does not fast-forward play.
  static constexpr double kMaxRealDelta = 0.25;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app whose context is current.
  static App* Current();
  Context& GetContext() { return context_; }
  const Context& GetContext() const { return context_; }
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  World& GetWorld() { return world_; }
  const World& GetWorld() const { return world_; }
  RoutineScheduler& Routines() { return routines_; }
  const RoutineScheduler& Routines() const { return routines_; }

  void Step(double unscaledDelta);

  // Pause and resume reach every component's OnApplicationPause, once per change.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // OnApplicationQuit reaches every component once; the caller then ends the loop.
  void Quit();
  bool QuitRequested() const { return quit_; }
  // Ends the run as a failure: the reason goes to the error log, then Quit (when the quit is
  // already under way, only the reason is kept). The runner then exits 1. The first reason stays.
  void Fail(const std::string& reason);
  const std::string& Failure() const { return failure_; }

  // Whether the window should fill the screen; the runner applies it after the frame (headless,
  // it is only kept). A change is told to FullscreenChanged's handlers.
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const { return fullscreen_; }
  EventList<bool>& FullscreenChanged() { return fullscreenChanged_; }

  // Hooks run in the order added; a hook added while its phase runs waits for the next frame.
  // `busy`, when given, tells the idle rule whether the hook's module has work in flight.
  HookId AddHook(Phase phase, std::function<void()> run, std::function<bool()> busy = nullptr);
  void RemoveHook(HookId id);

  // Asks for the next frame without waiting for input (something moved, or was started).
  void RequestFrame() { RequestFrameAfter(0); }
  // Asks for a frame once `seconds` of real time have passed. Requests stand until their time
  // comes; a later frame satisfies every request that is due by then.
  void RequestFrameAfter(double seconds);
  // Asks for a frame once `seconds` of game time have passed at the current time scale; while
  // game time stands still, only input brings it.
  void RequestFrameAfterGameTime(double seconds);
  // Real seconds the loop may wait for input before it must run the next frame: 0 while anything
  // animates, kNever while only input can bring work.
  double IdleWait() const;

 private:
  std::string failure_;
  struct Hook {
    HookId id = 0;
    Phase phase = Phase::Input;
    std::function<void()> run;
    std::function<bool()> busy;
  };
  void RunHooks(Phase phase);

  // Makes the context that was current before the app current again, once everything else of
  // the app has ended.
  struct Restore {
    Context* previous = Context::Current();
    ~Restore() { Context::SetCurrent(previous); }
  };

  Restore restore_;
  // Ends after the world: components still reach their modules' parts as they end.
  Context context_;
  Clock clock_;
  // Before the world: routines end after the components that own them.
  RoutineScheduler routines_;
  // Before the world: components ending with it may still remove their handlers.
  EventList<bool> fullscreenChanged_;
  World world_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  double fixedAccumulator_ = 0;
  double wakeAt_ = kNever;  // unscaled time of the earliest standing frame request
  bool paused_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
};

}  // namespace engine
