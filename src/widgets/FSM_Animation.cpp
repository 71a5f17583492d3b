/*
 * Maps the phases of an animator state to messages, using a list of phase and name pairs. Register
 * supplies a factory that fills the list from JSON, and each state callback hands its phase to
 * Send, which picks the matching entries. On a malformed document the factory sets the error text
 * and returns null.
 */
#include "widgets/FSM_Animation.h"

#include <optional>

#include "engine/effects/Animator.h"
#include "engine/json/JsonNumber.h"
#include "engine/object/Node.h"

void FSM_Animation::OnStateEnter(engine::Animator& animator) {
  Send(animator, InvokeTime::Enter);
}

void FSM_Animation::OnStateUpdate(engine::Animator& animator) {
  Send(animator, InvokeTime::Stay);
}

void FSM_Animation::OnStateExit(engine::Animator& animator) {
  Send(animator, InvokeTime::Exit);
}

void FSM_Animation::Send(engine::Animator& animator, InvokeTime when) const {
  // Matching entries go out in list order, and several may share one phase.
  for (const Animation_Event_Type& entry : _eventname) {
    if (entry.type == when)
      animator.GetNode().SendMessage(entry._eventname, {},
                                     engine::SendMessageOptions::RequireReceiver);
  }
}

void FSM_Animation::Register() {
  engine::StateBehaviourKinds::Register(
      "FSM_Animation",
      [](const nlohmann::json& doc, std::string& error) -> std::unique_ptr<engine::StateBehaviour> {
        auto behaviour = std::make_unique<FSM_Animation>();
        // A missing key gives an empty list, so a behaviour without events is accepted.
        const nlohmann::json events = doc.value("_eventname", nlohmann::json::array());
        if (!events.is_array()) {
          error = "_eventname expects a list";
          return nullptr;
        }
        for (const nlohmann::json& event : events) {
          // An entry that is no object becomes null here, since value() would throw on it, and the
          // check below then refuses it.
          const nlohmann::json type =
              event.is_object() ? event.value("type", nlohmann::json()) : nullptr;
          const nlohmann::json name =
              event.is_object() ? event.value("_eventname", nlohmann::json()) : nullptr;
          const std::optional<int> when = engine::JsonNumberAs<int>(type);
          // The range is checked before the cast, as a 3 would become a phase that no callback
          // sends.
          if (!when || *when < 0 || *when > 2 || !name.is_string()) {
            error = "_eventname expects entries {\"type\": 0..2, \"_eventname\": text}";
            return nullptr;
          }
          behaviour->_eventname.push_back(
              {static_cast<InvokeTime>(*when), name.get<std::string>()});
        }
        // Unknown keys are refused so that a misspelled field is reported instead of being
        // ignored.
        for (const auto& [key, value] : doc.items()) {
          if (key != "kind" && key != "_eventname") {
            error = "unknown field \"" + key + "\"";
            return nullptr;
          }
        }
        return behaviour;
      });
}
