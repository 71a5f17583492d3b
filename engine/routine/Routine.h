#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class Component;

// The time a routine's waits are measured against, as the frame loop last gave it.
struct RoutineClock {
  int64_t frame = 0;
  double time = 0;  // scaled seconds
  double unscaledTime = 0;
};

// What a suspended routine waits for; timed waits count from the moment it suspends.
struct RoutineWait {
  enum class Kind { Frame, ScaledTime, UnscaledTime, Condition };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> condition;
};

// A resumable routine: a coroutine that co_awaits NextFrame{}, WaitSeconds{s},
// WaitRealSeconds{s} or WaitUntil{condition}. It runs until its first wait when started, and
// ends with its owner (destroyed or inactive).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept
      : handle_(other.handle_), begun_(other.begun_), frame_(other.frame_), until_(other.until_) {
    other.handle_ = {};
  }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool Done() const { return !handle_ || handle_.done(); }
  // Whether what it waits for has come by `now` (at once, when it has not run yet).
  bool Ready(const RoutineClock& now) const;
  // Real seconds from `now` until it may be ready, game time running at `timeScale`: 0 for a
  // frame or condition wait, infinity while it waits for game time that stands still.
  double SecondsUntilReady(const RoutineClock& now, double timeScale) const;
  // Runs it to its next wait, which then counts from `now`.
  void Resume(const RoutineClock& now);

 private:
  Handle handle_;
  bool begun_ = false;
  int64_t frame_ = 0;  // the frame it suspended in
  double until_ = 0;   // when a timed wait ends
};

struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
RoutineAwaiter NextFrame();
// Resumes once `seconds` of scaled time have passed.
RoutineAwaiter WaitSeconds(double seconds);
// Resumes once `seconds` of unscaled time have passed.
RoutineAwaiter WaitRealSeconds(double seconds);
// Resumes in the first routine pass in which `condition` holds.
RoutineAwaiter WaitUntil(std::function<bool()> condition);

using RoutineId = uint64_t;

// The routines of the running app, resumed once a frame after the per-frame callbacks, against
// the clock the frame loop sets. Changes during a pass: a routine started in it runs to its first
// wait at once and is resumed from the next pass on; one stopped, or whose owner is destroyed or
// deactivated, before its turn is not resumed.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The scheduler of the running app (of the current context).
  static RoutineScheduler* Current();

  void SetClock(const RoutineClock& clock) { clock_ = clock; }
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void ResumeAll();
  size_t Count() const;
  // Real seconds until the next pass may resume a routine, game time running at `timeScale`
  // (infinity with none waiting).
  double SecondsUntilNextResume(double timeScale) const;

 private:
  struct Entry {
    RoutineId id = 0;
    Handle<Component> owner;
    Routine routine;
    bool stopped = false;
  };
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  RoutineClock clock_;
};

// Starts a routine owned by `owner` on the running app's scheduler.
RoutineId StartRoutine(Component& owner, Routine routine);
void StopRoutine(Component& owner, RoutineId id);
void StopAllRoutines(Component& owner);

}  // namespace engine
