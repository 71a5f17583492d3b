/*
 * Plays keyframed clips on a node through a small state machine. State changes requested by
 * enabling, disabling, triggers, direct plays or a finished clip go through RequestState, which
 * stores the target, and ApplyPending, which runs the old state's exit hooks, resets the clock,
 * poses the node and runs the new state's enter hooks. Update advances the clock, poses the node,
 * then runs the stay hooks. The dispatch counter holds back changes requested by a running hook
 * until that round of hooks has returned.
 */
#include "engine/effects/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "engine/ui/Ui.h"

namespace engine {

// Each State is its own heap object, so references and behaviour lists stay put when states_
// grows.
Animator::State& Animator::AddState(std::string name, AnimationClip clip, std::string next) {
  State* state = FindState(name);
  if (state == nullptr) {
    states_.push_back(std::make_unique<State>());
    state = states_.back().get();
    state->name = std::move(name);
  }
  state->clip = std::move(clip);
  state->next = std::move(next);
  return *state;
}

Animator::State* Animator::FindState(std::string_view name) {
  const int index = IndexOf(name);
  return index >= 0 ? states_[static_cast<size_t>(index)].get() : nullptr;
}

StateBehaviour* Animator::AddBehaviour(std::string_view state,
                                       std::unique_ptr<StateBehaviour> behaviour) {
  State* target = FindState(state);
  if (target == nullptr) {
    Log::Error("Animator on \"" + GetNode().Name() + "\": no state \"" + std::string(state) +
               "\" to attach a behaviour to");
    return nullptr;
  }
  target->behaviours.push_back(std::move(behaviour));
  return target->behaviours.back().get();
}

// Transitions are tried in the order added, so an earlier one with an empty `from` wins over a
// later one naming the current state. The result is Play's, thus false if the target state is
// unknown.
bool Animator::SetTrigger(std::string_view trigger) {
  if (!IsActiveAndEnabled() || current_ < 0)
    return false;
  const std::string_view current = CurrentStateName();
  for (const Transition& transition : transitions_) {
    if (transition.trigger != trigger || !(transition.from.empty() || transition.from == current))
      continue;
    return Play(transition.to);
  }
  return false;
}

bool Animator::Play(std::string_view state) {
  if (!IsActiveAndEnabled())
    return false;
  const int index = IndexOf(state);
  if (index < 0) {
    Log::Error("Animator on \"" + GetNode().Name() + "\": no state \"" + std::string(state) + "\"");
    return false;
  }
  RequestState(index);
  return true;
}

const Animator::State* Animator::CurrentState() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].get() : nullptr;
}

std::string_view Animator::CurrentStateName() const {
  const State* state = CurrentState();
  return state != nullptr ? std::string_view(state->name) : std::string_view();
}

// Returns the first problem found. An empty default, `next` or `from` has a meaning and passes; an
// empty `to` does not.
std::string Animator::Validate() const {
  const auto missing = [this](const std::string& name) {
    return !name.empty() && IndexOf(name) < 0;
  };
  if (missing(defaultState_))
    return "default state \"" + defaultState_ + "\" is not a state";
  for (const auto& state : states_) {
    if (missing(state->next))
      return "state \"" + state->name + "\": next state \"" + state->next + "\" is not a state";
  }
  for (const Transition& transition : transitions_) {
    if (missing(transition.from) || transition.to.empty() || missing(transition.to))
      return "transition \"" + transition.trigger + "\" from \"" + transition.from + "\" to \"" +
             transition.to + "\" names a missing state";
  }
  return {};
}

void Animator::OnEnable() {
  if (states_.empty())
    return;
  const int index = defaultState_.empty() ? 0 : IndexOf(defaultState_);
  if (index < 0) {
    Log::Error("Animator on \"" + GetNode().Name() + "\": no default state \"" + defaultState_ +
               "\"");
    return;
  }
  RequestState(index);
}

void Animator::OnDisable() {
  // Runs the exit hooks and leaves no current state; the node keeps its last pose.
  RequestState(-1);
}

void Animator::Update() {
  if (current_ < 0)
    return;
  const State& state = *states_[static_cast<size_t>(current_)];
  // A loop that only moves pictures, under a window nobody sees: it waits there, and does not
  // keep the loop awake. Clips that end, or states whose hooks act, go on.
  if (const Ui* ui = Ui::Current();
      ui != nullptr && state.clip.loop && state.behaviours.empty() && ui->Hidden(GetNode()))
    return;
  // A negative speed counts as 0, so clips never run backwards.
  time_ += Time::DeltaTime() * std::max(speed, 0.0f);
  if (state.clip.loop && state.clip.length > 0) {
    // With a length of 2, a time of 2.5 becomes 0.5.
    time_ = std::fmod(time_, state.clip.length);
  } else if (const int next = IndexOf(state.next); time_ >= state.clip.length && next >= 0) {
    // The overshoot is dropped: a clip of length 1 at time 0.9 with a step of 0.2 reaches 1.1, and
    // the next state starts at 0. Its first stay hooks run in this same Update.
    RequestState(next);
  }
  Pose();
  Dispatch(Hook::Stay);
  // A clip that still moves (or an empty one held at its pose) keeps the loop awake.
  if (App* app = App::Current();
      app != nullptr && speed > 0 && (state.clip.loop || time_ < state.clip.length))
    app->RequestFrame();
}

int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->name == name)
      return static_cast<int>(i);
  }
  return -1;
}

void Animator::RequestState(int index) {
  pending_ = index;
  // A separate flag is needed because -1 is itself a valid request, to leave the current state.
  hasPending_ = true;
  if (dispatching_ == 0)
    ApplyPending();
  if (App* app = App::Current(); app != nullptr && index >= 0)
    app->RequestFrame();
}

void Animator::ApplyPending() {
  for (int changes = 0; hasPending_; ++changes) {
    if (changes == kMaxStateChanges) {
      Log::Error("Animator on \"" + GetNode().Name() + "\": its state hooks keep changing the " +
                 "state; stopped in \"" + std::string(CurrentStateName()) + "\"");
      hasPending_ = false;
      break;
    }
    // Cleared before the hooks run, so that a request they make brings another pass of this loop.
    hasPending_ = false;
    // Copied before the exit hooks, which may overwrite pending_. If A's exit hook asks for C
    // during a change from A to B, B is still entered, then left for C.
    const int next = pending_;
    if (current_ >= 0)
      Dispatch(Hook::Exit);
    current_ = next;
    // Reset before posing, so enter hooks find the node in the clip's first pose.
    time_ = 0;
    if (current_ >= 0) {
      Pose();
      Dispatch(Hook::Enter);
    }
  }
}

void Animator::Dispatch(Hook hook) {
  if (current_ < 0)
    return;
  State& state = *states_[static_cast<size_t>(current_)];
  ++dispatching_;
  // Hooks may attach behaviours and reallocate the vector, hence an index and a count fixed
  // beforehand instead of iterators.
  const size_t count = state.behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    StateBehaviour& behaviour = *state.behaviours[i];
    try {
      switch (hook) {
        case Hook::Enter:
          behaviour.OnStateEnter(*this);
          break;
        case Hook::Stay:
          behaviour.OnStateUpdate(*this);
          break;
        case Hook::Exit:
          behaviour.OnStateExit(*this);
          break;
      }
    } catch (const std::exception& error) {
      Log::Error("Animator on \"" + GetNode().Name() + "\": a hook of state \"" + state.name +
                 "\" failed: " + error.what());
    }
  }
  --dispatching_;
  // Enter and exit hooks are run by ApplyPending, whose loop picks up their requests; applying
  // them here too would nest one change inside another.
  if (dispatching_ == 0 && hook == Hook::Stay)
    ApplyPending();
}

// Needs a current state, as current_ is used as an index unchecked.
void Animator::Pose() {
  states_[static_cast<size_t>(current_)]->clip.Apply(GetNode(), time_);
}

}  // namespace engine
