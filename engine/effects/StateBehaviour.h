#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Animator;

// A behaviour attached to one state of an animator. The animator calls it when the state is
// entered, once per frame while the state is current, and when the state is left; the
// animator's CurrentStateName is the behaviour's state during all three. A hook that throws is
// logged and the next behaviour runs.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;

  virtual void OnStateEnter(Animator& /*animator*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/) {}
  virtual void OnStateExit(Animator& /*animator*/) {}
};

// State behaviour kinds by name, so templates can attach them to animator states:
//   "behaviours": [{"kind": "Name", ...its own fields}]
class StateBehaviourKinds {
 public:
  // Makes a behaviour from its template object (the "kind" key included); on a bad field it
  // sets `error` and may return nullptr.
  using Factory =
      std::function<std::unique_ptr<StateBehaviour>(const nlohmann::json& doc, std::string& error)>;

  // Registers or replaces a kind.
  static void Register(std::string kind, Factory factory);
  static bool Has(std::string_view kind);
  // A behaviour from a template object, or nullptr with an error text.
  static std::unique_ptr<StateBehaviour> Create(const nlohmann::json& doc, std::string& error);
};

}  // namespace engine
