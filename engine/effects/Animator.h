#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effects/AnimationClip.h"
#include "engine/effects/StateBehaviour.h"
#include "engine/object/Component.h"

namespace engine {

// An animation player with a state machine. Each state plays a clip on the animator's node on
// the scaled game clock (times `speed`). Each time the animator becomes active and enabled it
// enters its default state from the beginning, so deactivating and reactivating the node
// restarts the animation; when it stops being active and enabled it leaves its state. While a
// window shows frames and every picture of the node lies under opaque items (Ui::Hidden), a
// looping state without behaviours stands still.
//
// A clip that loops wraps around; one that does not holds its last pose and, when the state
// names a `next` state, enters that state on the frame the clip ends. Triggers fire
// transitions by name.
//
// Hooks: the behaviours of a state hear its enter, once per frame its stay (in the animator's
// Update, after the pose), and its exit, in the order attached. A state change asked for while
// hooks run (a trigger, Play, a deactivation) takes place when they have returned, exit hooks
// of the old state before enter hooks of the new; of several such requests the last one wins.
// Behaviours attached during a dispatch first hear the next one.
class Animator : public Component {
 public:
  struct State {
    std::string name;
    AnimationClip clip;
    // Entered when a clip that does not loop ends; none when empty or not a state (Validate
    // reports that).
    std::string next;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
  };
  struct Transition {
    // The state it leaves; empty for any state.
    std::string from;
    std::string to;
    std::string trigger;
  };

  // Chained state changes (hooks that keep changing the state) stop after this many.
  static constexpr int kMaxStateChanges = 32;

  float speed = 1;

  // Adds a state, or replaces the clip and `next` of the state of that name (keeping its
  // behaviours). The reference lasts as long as the animator.
  State& AddState(std::string name, AnimationClip clip = {}, std::string next = {});
  State* FindState(std::string_view name);
  const std::vector<std::unique_ptr<State>>& States() const { return states_; }
  void AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
  const std::vector<Transition>& Transitions() const { return transitions_; }
  // The state entered on enable; the first state added when empty.
  const std::string& DefaultState() const { return defaultState_; }
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  // Attaches a behaviour to a state; nullptr (logged) when there is no such state.
  StateBehaviour* AddBehaviour(std::string_view state, std::unique_ptr<StateBehaviour> behaviour);

  // Fires the first transition with this trigger that leaves the current state (or any state):
  // the animator goes to its target from the beginning. False when none applies, or while the
  // animator is not active and enabled.
  bool SetTrigger(std::string_view trigger);
  // Enters the state from its beginning, re-entering it when it is the current one. False
  // (logged) for an unknown state or while the animator is not active and enabled.
  bool Play(std::string_view state);

  // The current state; nullptr while the animator is not playing.
  const State* CurrentState() const;
  // Empty while the animator is not playing.
  std::string_view CurrentStateName() const;
  // Seconds into the current state's clip (wrapped when it loops).
  float StateTime() const { return time_; }

  // An error text when a default state, transition or `next` names a missing state.
  std::string Validate() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Hook { Enter, Stay, Exit };

  int IndexOf(std::string_view name) const;
  // Asks for the state at `index` (-1: none) and makes the change unless hooks are running.
  void RequestState(int index);
  void ApplyPending();
  void Dispatch(Hook hook);
  void Pose();

  std::vector<std::unique_ptr<State>> states_;
  std::vector<Transition> transitions_;
  std::string defaultState_;
  int current_ = -1;
  float time_ = 0;
  int dispatching_ = 0;
  bool hasPending_ = false;
  int pending_ = -1;
};

}  // namespace engine
