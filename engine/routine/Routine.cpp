#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// Sums of frame deltas rarely land exactly on a deadline.
constexpr double kTimeSlack = 1e-9;

}  // namespace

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
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_)
    handle_.destroy();
}

bool Routine::Ready() const {
  if (Done())
    return false;
  if (!begun_)
    return true;
  const RoutineWait& wait = handle_.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::Frame:
      return Time::FrameCount() > wait.frame;
    case RoutineWait::Kind::ScaledTime:
      return Time::TimeSinceStart() + kTimeSlack >= wait.until;
    case RoutineWait::Kind::UnscaledTime:
      return Time::UnscaledTime() + kTimeSlack >= wait.until;
    case RoutineWait::Kind::Condition:
      return !wait.condition || wait.condition();
  }
  return true;
}

double Routine::SecondsUntilReady() const {
  if (Done())
    return std::numeric_limits<double>::infinity();
  if (!begun_)
    return 0;
  const RoutineWait& wait = handle_.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::ScaledTime: {
      const double left = std::max(0.0, wait.until - Time::TimeSinceStart());
      const double scale = Time::TimeScale();
      if (left == 0)
        return 0;
      return scale > 0 ? left / scale : std::numeric_limits<double>::infinity();
    }
    case RoutineWait::Kind::UnscaledTime:
      return std::max(0.0, wait.until - Time::UnscaledTime());
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::Condition:
      return 0;
  }
  return 0;
}

void Routine::Resume() {
  if (Done())
    return;
  begun_ = true;
  handle_.resume();
}

RoutineAwaiter NextFrame() {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Frame;
  wait.frame = Time::FrameCount();
  return {std::move(wait)};
}

RoutineAwaiter WaitSeconds(double seconds) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::ScaledTime;
  wait.until = Time::TimeSinceStart() + seconds;
  return {std::move(wait)};
}

RoutineAwaiter WaitRealSeconds(double seconds) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::UnscaledTime;
  wait.until = Time::UnscaledTime() + seconds;
  return {std::move(wait)};
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Condition;
  wait.condition = std::move(condition);
  return {std::move(wait)};
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  const RoutineId id = nextId_++;
  routine.Resume();
  if (!routine.Done())
    entries_.push_back({id, Handle<Component>(&owner), std::move(routine)});
  return id;
}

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
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped)
      continue;
    Component* owner = entries_[i].owner.Get();
    if (owner == nullptr || !owner->GetNode().ActiveInHierarchy()) {
      entries_[i].stopped = true;
      continue;
    }
    if (!entries_[i].routine.Ready())
      continue;
    // Resuming may start routines, which can move the entries: take the routine out first.
    Routine routine = std::move(entries_[i].routine);
    routine.Resume();
    entries_[i].routine = std::move(routine);
    if (entries_[i].routine.Done())
      entries_[i].stopped = true;
  }
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

double RoutineScheduler::SecondsUntilNextResume() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_) {
    if (!e.stopped)
      soonest = std::min(soonest, e.routine.SecondsUntilReady());
  }
  return soonest;
}

RoutineId StartRoutine(Component& owner, Routine routine) {
  World* world = owner.GetNode().GetWorld();
  if (world == nullptr) {
    Log::Error("a routine needs its owner in the world; node: " + owner.GetNode().Name());
    return 0;
  }
  return world->Routines().Start(owner, std::move(routine));
}

void StopRoutine(Component& owner, RoutineId id) {
  if (World* world = owner.GetNode().GetWorld())
    world->Routines().Stop(id);
}

void StopAllRoutines(Component& owner) {
  if (World* world = owner.GetNode().GetWorld())
    world->Routines().StopAll(owner);
}

}  // namespace engine
