#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/EventCenterType.h"
#include "core/EventListener.h"

using EventChain = std::vector<EventListener>;

// The bus's listeners in a game. Chains are never changed in place: a change builds a new chain,
// so snapshots stay valid.
struct EventCenterState {
  std::unordered_map<EventCenterType, std::shared_ptr<const EventChain>, EventTypeComparer,
                     EventTypeComparer>
      listeners;
};

// The game's event bus: per identifier, one chain of listeners that all take the same argument
// list, called in the order they were added. One per game; main thread only.
//
// The argument list of a listener comes from its handler (see EventListener), so every operation
// has its forms for listeners of 0 to 4 arguments; the argument list of a broadcast is the types
// of its values (`Broadcast(id, 5)` passes int; `Broadcast<float>(id, 5)` passes float).
//
//   EventCenter::AddListener(EventCenterType::E_GoldChanged, {this, &MainPanel::OnGoldChanged});
//   EventCenter::Broadcast(EventCenterType::E_GoldChanged, 20);
//   EventCenter::RemoveListener(EventCenterType::E_GoldChanged, {this, &MainPanel::OnGoldChanged});
//
// During a broadcast: the broadcast walks the chain as it was when the broadcast began. Listeners
// added or removed meanwhile (also by re-entrant broadcasts) take effect from the next broadcast.
class EventCenter {
 public:
  using Chain = EventChain;

  // Appends the listener (no duplicate check; an absent listener is ignored). A listener whose
  // argument list differs from the chain's throws std::invalid_argument; the chain stays as it was.
  static void AddListener(EventCenterType id, const EventListener& listener);

  // Removes the most recently added listener equal to `listener`; the entry goes with the last
  // listener. A listener of another argument list than the chain's throws std::invalid_argument.
  static void RemoveListener(EventCenterType id, const EventListener& listener);

  static void RemoveAllListener(EventCenterType id);

  // Calls every listener of the identifier. A listener of another argument list (cast error) or
  // one that raises an error is written to the error log and the next one runs.
  template <class... Args>
  static void Broadcast(EventCenterType id, const Args&... args) {
    static_assert(sizeof...(Args) <= 4, "a broadcast passes at most four arguments");
    const std::shared_ptr<const Chain> chain = GetMethods(id);
    if (chain == nullptr)
      return;
    for (const EventListener& listener : *chain)
      listener.Deliver("EventCenter", id, args...);
  }

  // The identifier's chain as it is now; later changes leave it untouched. Null without entry.
  static std::shared_ptr<const Chain> GetMethods(EventCenterType id);

 private:
  using Listeners = decltype(EventCenterState::listeners);
  // The current game's listeners.
  static Listeners& _listeners();
  static void CheckArguments(const char* operation, EventCenterType id, const Chain& chain,
                             const EventListener& listener);
};
