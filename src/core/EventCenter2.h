#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/EventListener.h"
#include "core/EventType2.h"

// The second bus's lists in a game: each taken from the game's list pool.
struct EventCenter2State {
  std::unordered_map<EventType2, std::vector<EventListener>*, EventTypeComparer2,
                     EventTypeComparer2>
      lists;
};

// The framework's second bus: per identifier, a plain list of listeners taken from the game's
// ListPool. A list may mix argument lists; a broadcast calls those that fit and logs a cast error
// for each other one. One per game; main thread only.
//
// During a broadcast: the broadcast walks the live list by position, reading its length before
// each step. A listener appended meanwhile is called by the same broadcast; removing a listener
// that was already called moves the later ones one place down, so the next one is skipped.
class EventCenter2 {
 public:
  using List = std::vector<EventListener>;

  // Appends the listener (no duplicate or argument-list check; an absent listener is ignored).
  static void AddListener(EventType2 id, const EventListener& listener);

  // Removes the first listener equal to `listener`; the list goes back to the pool with the last.
  static void RemoveListener(EventType2 id, const EventListener& listener);

  static void RemoveAllListener(EventType2 id);

  template <class... Args>
  static void Broadcast(EventType2 id, const Args&... args) {
    static_assert(sizeof...(Args) <= 4, "a broadcast passes at most four arguments");
    const List* list = GetMethods(id);
    if (list == nullptr)
      return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      // A copy: the listener may remove itself from the list while it runs.
      const EventListener listener = (*list)[i];
      listener.Deliver("EventCenter2", id, args...);
    }
  }

  // The identifier's live list, or null without entry. Pooled lists outlive their entries, so a
  // broadcast's pointer stays valid when a listener empties the list.
  static List* GetMethods(EventType2 id);

 private:
  using Lists = decltype(EventCenter2State::lists);
  // The current game's lists.
  static Lists& delDict();
  static void ReleaseEntry(Lists::iterator entry);
};
