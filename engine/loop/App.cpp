/*
 * Runs one app frame by frame: Step advances the clock, then goes through input, services,
 * component starts, fixed updates, updates, routines, tweens, late updates, pending destroys and
 * rendering in that order. Stepping, pausing, fullscreen changes and quitting first make this
 * app's context current, so the code they call finds this app's parts. Frame requests, busy hooks
 * and waiting routines together decide how long IdleWait lets the next step be put off.
 */
#include "engine/loop/App.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

App::App() {
  // Setup is taken over before this app's own context becomes current below; afterwards Current()
  // would return the new context itself.
  if (const Context* base = Context::Current())
    context_.TakeSetupFrom(*base);
  context_.app.Lend(*this);
  context_.clock.Lend(clock_);
  context_.routines.Lend(routines_);
  context_.world.Lend(world_);
  Context::SetCurrent(&context_);
}

App::~App() {
  // The world's components end inside their own app.
  Context::SetCurrent(&context_);
}

App* App::Current() {
  const Context* context = Context::Current();
  return context != nullptr ? context->app.Get() : nullptr;
}

void App::Step(double unscaledDelta) {
  CurrentContext running(context_);
  Clock& time = clock_;
  // Read once, so a time scale changed during this step affects the clock only from the next one.
  const float scale = time.timeScale;
  ++time.frameCount;
  time.unscaledDeltaTime = static_cast<float>(unscaledDelta);
  time.deltaTime = static_cast<float>(unscaledDelta) * scale;
  time.unscaledTime += unscaledDelta;
  time.time += unscaledDelta * scale;
  routines_.SetClock({time.frameCount, time.time, time.unscaledTime});
  // This frame answers every request that has come due; later ones stand.
  if (wakeAt_ <= time.unscaledTime)
    wakeAt_ = kNever;

  RunHooks(Phase::Input);
  RunHooks(Phase::Services);
  world_.RunStart();

  // A long idle wait is not caught up step by step: at most one capped frame of fixed steps.
  fixedAccumulator_ =
      std::min(fixedAccumulator_ + unscaledDelta * scale, kMaxRealDelta + Time::kFixedDeltaTime);
  time.inFixedUpdate = true;
  // Time short of a whole fixed step is carried over: 2.5 steps' worth runs two updates and leaves
  // half a step for the next frame.
  while (fixedAccumulator_ >= Time::kFixedDeltaTime) {
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    world_.RunFixedUpdate();
  }
  time.inFixedUpdate = false;

  world_.RunUpdate();
  routines_.ResumeAll();
  RunHooks(Phase::Tweens);
  world_.RunLateUpdate();
  world_.FlushDestroys();
  RunHooks(Phase::Render);
}

void App::SetPaused(bool paused) {
  if (paused_ == paused)
    return;
  paused_ = paused;
  // The callbacks reach this app's parts, whichever app's context is current.
  CurrentContext running(context_);
  world_.BroadcastPause(paused);
}

void App::SetFullscreen(bool fullscreen) {
  if (fullscreen_ == fullscreen)
    return;
  fullscreen_ = fullscreen;
  CurrentContext running(context_);
  fullscreenChanged_.Invoke(fullscreen);
}

void App::Quit() {
  if (quit_)
    return;
  // Set before the broadcast, so a callback that calls Quit again returns at once.
  quit_ = true;
  CurrentContext running(context_);
  world_.BroadcastQuit();
}

void App::Fail(const std::string& reason) {
  Log::Error(reason);
  // The first reason is kept and later ones are only logged. An empty reason gets a text because
  // an empty failure_ means none was recorded.
  if (failure_.empty())
    failure_ = reason.empty() ? "failed" : reason;
  Quit();
}

App::HookId App::AddHook(Phase phase, std::function<void()> run, std::function<bool()> busy) {
  hooks_.push_back({nextHook_, phase, std::move(run), std::move(busy)});
  return nextHook_++;
}

void App::RemoveHook(HookId id) {
  for (Hook& hook : hooks_) {
    if (hook.id == id) {
      // The entry is emptied, not erased, so a hook may remove itself or others while RunHooks is
      // indexing the list; RunHooks erases it afterwards.
      hook.run = nullptr;
      hook.busy = nullptr;
    }
  }
}

void App::RequestFrameAfter(double seconds) {
  wakeAt_ = std::min(wakeAt_, clock_.unscaledTime + std::max(seconds, 0.0));
}

void App::RequestFrameAfterGameTime(double seconds) {
  // Converts game seconds to real ones: 2 seconds at scale 0.5 are 4 real seconds. At scale 0 game
  // time stands still, so no frame is requested.
  if (const float scale = clock_.timeScale; scale > 0)
    RequestFrameAfter(seconds / scale);
}

double App::IdleWait() const {
  if (quit_ || world_.HasUnstartedComponents())
    return 0;
  for (const Hook& hook : hooks_) {
    if (hook.busy && hook.busy())
      return 0;
  }
  const double routines = routines_.SecondsUntilNextResume(clock_.timeScale);
  const double requested = std::max(0.0, wakeAt_ - clock_.unscaledTime);
  return std::min(routines, requested);
}

void App::RunHooks(Phase phase) {
  // The count is fixed up front, so hooks added during this pass first run in a later one.
  const size_t count = hooks_.size();
  for (size_t i = 0; i < count; ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].run)
      continue;
    std::function<void()> run = hooks_[i].run;  // the hook may add hooks and move the list
    run();
  }
  std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

}  // namespace engine
