/*
 * Keeps one shared, constant chain of listeners per event in the current game. Adding or removing
 * builds a new chain and swaps it in, so a chain taken from GetMethods stays unchanged while its
 * holder walks it, even if a listener joins or leaves meanwhile. The listeners of one event must
 * take the same arguments; a mismatch throws before the table changes.
 */
#include "core/EventCenter.h"

#include <stdexcept>
#include <string>

#include "game/Game.h"

EventCenter::Listeners& EventCenter::_listeners() {
  return Game::Current().Made(&Game::events).listeners;
}

void EventCenter::CheckArguments(const char* operation, EventCenterType id, const Chain& chain,
                                 const EventListener& listener) {
  // Comparing with the first is enough, since each later listener was checked against it on
  // joining.
  if (chain.empty() || chain.front().SameArguments(listener))
    return;
  throw std::invalid_argument(std::string("EventCenter.") + operation + "(" + ToString(id) +
                              "): the listener takes " + listener.ArgumentsText() +
                              ", the listeners of this event take " +
                              chain.front().ArgumentsText());
}

void EventCenter::AddListener(EventCenterType id, const EventListener& listener) {
  if (!listener)
    return;
  Listeners& listeners = _listeners();
  auto found = listeners.find(id);
  if (found == listeners.end()) {
    listeners.emplace(id, std::make_shared<const Chain>(1, listener));
    return;
  }
  CheckArguments("AddListener", id, *found->second, listener);
  auto chain = std::make_shared<Chain>(*found->second);
  chain->push_back(listener);
  found->second = std::move(chain);
}

void EventCenter::RemoveListener(EventCenterType id, const EventListener& listener) {
  if (!listener)
    return;
  Listeners& listeners = _listeners();
  auto found = listeners.find(id);
  if (found == listeners.end())
    return;
  const Chain& current = *found->second;
  CheckArguments("RemoveListener", id, current, listener);
  // Searching from the back removes the latest added of several equal listeners.
  for (auto position = current.rbegin(); position != current.rend(); ++position) {
    if (!(*position == listener))
      continue;
    // The entry goes with its last listener, so GetMethods then gives null, not an empty chain.
    if (current.size() == 1) {
      listeners.erase(found);
      return;
    }
    auto chain = std::make_shared<Chain>(current);
    // Turns the reverse position into a forward index: for the middle of three, 2 - 1 = 1.
    chain->erase(chain->begin() + (current.rend() - position - 1));
    found->second = std::move(chain);
    return;
  }
}

void EventCenter::RemoveAllListener(EventCenterType id) {
  _listeners().erase(id);
}

std::shared_ptr<const EventCenter::Chain> EventCenter::GetMethods(EventCenterType id) {
  const Listeners& listeners = _listeners();
  auto found = listeners.find(id);
  return found == listeners.end() ? nullptr : found->second;
}
