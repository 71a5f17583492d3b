/*
 * Runs coroutines for components, a step at a time. Starting one runs it to its first co_await,
 * which stores a wait in the coroutine's promise; Resume then notes the frame and deadline, and
 * the scheduler keeps the routine. ResumeAll tests each kept wait against the clock, so SetClock
 * has to come before the pass. Stopping only flags an entry, and the end of a pass removes it.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/app/Context.h"
#include "engine/log/Log.h"
#include "engine/object/Node.h"

namespace engine {
namespace {

// Sums of frame deltas rarely land exactly on a deadline.
constexpr double kTimeSlack = 1e-9;

}  // namespace

// Called while the exception is being handled, so the bare throw can rethrow it to find its type.
// Nothing is passed on: the coroutine goes to its final suspend and counts as done.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_)
      handle_.destroy();
    handle_ = other.handle_;
    begun_ = other.begun_;
    frame_ = other.frame_;
    until_ = other.until_;
    // Leaves one owner for the coroutine frame; otherwise both destructors would destroy it.
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // The final suspend keeps a finished coroutine's frame alive, so it has to be destroyed here
  // too.
  if (handle_)
    handle_.destroy();
}

bool Routine::Ready(const RoutineClock& now) const {
  if (Done())
    return false;
  if (!begun_)
    return true;
  const RoutineWait& wait = handle_.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::Frame:
      // Strictly later: a routine suspended in frame 10 is first ready in frame 11.
      return now.frame > frame_;
    case RoutineWait::Kind::ScaledTime:
      return now.time + kTimeSlack >= until_;
    case RoutineWait::Kind::UnscaledTime:
      return now.unscaledTime + kTimeSlack >= until_;
    case RoutineWait::Kind::Condition:
      // An empty condition counts as met, since calling an empty std::function throws.
      return !wait.condition || wait.condition();
  }
  return true;
}

double Routine::SecondsUntilReady(const RoutineClock& now, double timeScale) const {
  if (Done())
    return std::numeric_limits<double>::infinity();
  if (!begun_)
    return 0;
  const RoutineWait& wait = handle_.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::ScaledTime: {
      const double left = std::max(0.0, until_ - now.time);
      // Tested before the scale, so a wait already due gives 0 even when game time stands still.
      // With 3 seconds left at scale 0.5 the answer is 6.
      if (left == 0)
        return 0;
      return timeScale > 0 ? left / timeScale : std::numeric_limits<double>::infinity();
    }
    case RoutineWait::Kind::UnscaledTime:
      return std::max(0.0, until_ - now.unscaledTime);
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::Condition:
      return 0;
  }
  return 0;
}

void Routine::Resume(const RoutineClock& now) {
  if (Done())
    return;
  begun_ = true;
  handle_.resume();
  if (Done())
    return;
  // The co_await that just suspended has replaced the wait. Its deadline counts from this clock: 1
  // second awaited at time 5 ends at 6.
  const RoutineWait& wait = handle_.promise().wait;
  frame_ = now.frame;
  until_ =
      (wait.kind == RoutineWait::Kind::UnscaledTime ? now.unscaledTime : now.time) + wait.seconds;
}

RoutineAwaiter NextFrame() {
  return {RoutineWait{RoutineWait::Kind::Frame, 0, nullptr}};
}

// Zero or less still suspends, until the next pass.
RoutineAwaiter WaitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::ScaledTime, seconds, nullptr}};
}

RoutineAwaiter WaitRealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::UnscaledTime, seconds, nullptr}};
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Condition, 0, std::move(condition)}};
}

RoutineScheduler* RoutineScheduler::Current() {
  const Context* context = Context::Current();
  return context != nullptr ? context->routines.Get() : nullptr;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  const RoutineId id = nextId_++;
  {
    CallScope running(owner);
    routine.Resume(clock_);
  }
  // A routine that finished without waiting is not kept, though its id is still returned.
  if (!routine.Done())
    entries_.push_back({id, Handle<Component>(&owner), std::move(routine)});
  return id;
}

// Flags instead of erasing, because a routine may call this during ResumeAll, where erasing would
// shift the indexes and could destroy a running coroutine. An unknown id does nothing.
void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id)
      e.stopped = true;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.owner.Get() == &owner)
      e.stopped = true;
  }
}

void RoutineScheduler::ResumeAll() {
  // Fixed before the loop, so routines appended during the pass wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped)
      continue;
    Component* owner = entries_[i].owner.Get();
    if (owner == nullptr || !owner->GetNode().ActiveInHierarchy()) {
      // This is final: activating the node again does not bring the routine back.
      entries_[i].stopped = true;
      continue;
    }
    if (!entries_[i].routine.Ready(clock_))
      continue;
    // Resuming may start routines, which can move the entries: take the routine out first.
    Routine routine = std::move(entries_[i].routine);
    {
      CallScope running(*owner);
      routine.Resume(clock_);
    }
    // Looked up by index again, as the entries may have moved. The stopped flag stayed in the
    // entry, so a routine that stopped itself is still removed below.
    entries_[i].routine = std::move(routine);
    if (entries_[i].routine.Done())
      entries_[i].stopped = true;
  }
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

// Leaves out entries that are flagged but not yet erased.
size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

double RoutineScheduler::SecondsUntilNextResume(double timeScale) const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_) {
    if (!e.stopped)
      soonest = std::min(soonest, e.routine.SecondsUntilReady(clock_, timeScale));
  }
  return soonest;
}

RoutineId StartRoutine(Component& owner, Routine routine) {
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  if (owner.GetNode().GetWorld() == nullptr || scheduler == nullptr) {
    Log::Error("a routine needs its owner in the world of a running app; node: " +
               owner.GetNode().Name());
    // Start's ids begin at 1, so 0 marks failure. The routine is destroyed without having run.
    return 0;
  }
  return scheduler->Start(owner, std::move(routine));
}

// The id alone finds the routine; the owner is not checked.
void StopRoutine(Component& /*owner*/, RoutineId id) {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current())
    scheduler->Stop(id);
}

void StopAllRoutines(Component& owner) {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current())
    scheduler->StopAll(owner);
}

}  // namespace engine
