#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/object/Object.h"

// One pending call of DelayMgr.
struct DelayCallData {
  // Cleared when the call is cancelled.
  std::function<void()> func;
  // Seconds still to wait; counts down by the frame delta every pass.
  float delayTime = 0;
  // Frames still to wait; counts down by 1 every pass.
  int delayFram = 0;
  std::string tag;
  // When set, the call is dropped without running if this component is gone by then.
  engine::Handle<engine::Component> owner;
  bool owned = false;

  // Neutralises the call: it runs nothing and the next pass removes it.
  void CancelDelay();

  // One pass of `time` seconds. True when the call is due (it has then run, within a guard that
  // logs an error it raises) and is to be removed. The call may add calls to the list it lies
  // in, so nothing of this object is touched after the call.
  bool Update(float time);
};

// Runs code later: after a number of seconds of scaled game time or a number of frames, in the
// component's per-frame step.
//
// A pass walks the pending calls from the last registered to the first, so calls that become
// due in the same pass run newest first; calls registered during a pass wait for the next one.
// A call made with an owner component is dropped if the owner is gone when it is due: capture
// handles, not raw pointers, in calls that may outlive what they touch.
class DelayMgr : public BehaviourSingleton<DelayMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<DelayMgr> Game::*kInGame = &Game::delays;

  ~DelayMgr() override;

  // Runs `func` on the first pass after which more than `time` seconds have been counted down.
  void DelayCallFunc(float time, std::function<void()> func, std::string tag = "");
  void DelayCallFunc(engine::Component& owner, float time, std::function<void()> func,
                     std::string tag = "");
  // Runs `func` on pass number `frame` + 1, or on the first later pass with a positive frame
  // delta (while game time is frozen, nothing becomes due).
  void PostCallFunc(int frame, std::function<void()> func, std::string tag = "");

  // Neutralises every pending call with this tag; they stay listed until the next pass.
  void CancelDelayCall(std::string_view tag);
  // Whether any listed call has this tag, neutralised ones included.
  bool IsInList(std::string_view tag) const;
  // Whether any call is listed, so the idle loop knows whether it may sleep.
  bool HasPending() const { return m_delayFuncList != nullptr && !m_delayFuncList->empty(); }

  void Update() override;

 private:
  void Append(DelayCallData call);
  // Asks the app for the frame in which the next call may become due.
  void RequestNextPass() const;

  // From the shared list pool on the first registration; back to it when the manager goes.
  std::vector<DelayCallData>* m_delayFuncList = nullptr;
};
