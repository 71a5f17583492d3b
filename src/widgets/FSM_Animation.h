#pragma once

#include <string>
#include <vector>

#include "engine/effects/StateBehaviour.h"

enum class InvokeTime { Enter = 0, Stay = 1, Exit = 2 };

struct Animation_Event_Type {
  InvokeTime type = InvokeTime::Enter;
  std::string _eventname;
};

// Turns an animator state's enter, every frame of its stay, and exit into by-name messages to
// the components of the animator's node (a message nobody answers is an error line).
class FSM_Animation : public engine::StateBehaviour {
 public:
  std::vector<Animation_Event_Type> _eventname;

  void OnStateEnter(engine::Animator& animator) override;
  void OnStateUpdate(engine::Animator& animator) override;
  void OnStateExit(engine::Animator& animator) override;

  // Registers the kind "FSM_Animation": {"_eventname": [{"type": 0, "_eventname": "Name"}]}.
  static void Register();

 private:
  void Send(engine::Animator& animator, InvokeTime when) const;
};
