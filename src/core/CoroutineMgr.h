#pragma once

#include <utility>

#include "core/BehaviourSingleton.h"
#include "engine/routine/Routine.h"

// Hosts resumable routines that belong to no screen (start them with engine::StartRoutine on
// its Instance), and one-shot calls after a delay of scaled game time.
class CoroutineMgr : public BehaviourSingleton<CoroutineMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<CoroutineMgr> Game::*kInGame = &Game::coroutines;

  // Calls `function(args...)` once `delayTime` seconds have passed, from the routine pass; the
  // arguments are copied now. Returns the routine's id, which engine::StopRoutine on this
  // component takes to cancel. An error the call raises is logged by the routine host.
  template <class F, class... A>
  static engine::RoutineId PostCall(double delayTime, F function, A... args) {
    return engine::StartRoutine(Instance(),
                                _PostCall(delayTime, std::move(function), std::move(args)...));
  }

  // The routine of PostCall, not started.
  template <class F, class... A>
  static engine::Routine _PostCall(double delayTime, F function, A... args) {
    static_assert(sizeof...(A) <= 4, "a posted call takes at most four arguments");
    co_await engine::WaitSeconds(delayTime);
    function(args...);
  }
};
