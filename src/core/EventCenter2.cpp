/*
 * Keeps one pooled list per identifier for as long as it has listeners. The first listener added
 * takes a list from ListPool; removing the last one, or all at once, ends in ReleaseEntry, which
 * hands the list back. Every operation looks its entry up afresh through delDict, so it acts on
 * the current game.
 */
#include "core/EventCenter2.h"

#include <algorithm>

#include "game/Game.h"
#include "util/pool/ListPool.h"

EventCenter2::Lists& EventCenter2::delDict() {
  return Game::Current().Made(&Game::events2).lists;
}

void EventCenter2::ReleaseEntry(Lists::iterator entry) {
  // The list goes back first: the erase destroys the entry that holds its pointer.
  ListPool<EventListener>::Release(entry->second, true);
  delDict().erase(entry);
}

void EventCenter2::AddListener(EventType2 id, const EventListener& listener) {
  if (!listener)
    return;
  Lists& lists = delDict();
  auto found = lists.find(id);
  if (found == lists.end())
    found = lists.emplace(id, ListPool<EventListener>::Get()).first;
  found->second->push_back(listener);
}

void EventCenter2::RemoveListener(EventType2 id, const EventListener& listener) {
  Lists& lists = delDict();
  auto found = lists.find(id);
  if (found == lists.end())
    return;
  List& list = *found->second;
  auto position = std::find(list.begin(), list.end(), listener);
  if (position == list.end())
    return;
  list.erase(position);
  if (list.empty())
    ReleaseEntry(found);
}

void EventCenter2::RemoveAllListener(EventType2 id) {
  Lists& lists = delDict();
  auto found = lists.find(id);
  if (found != lists.end())
    ReleaseEntry(found);
}

EventCenter2::List* EventCenter2::GetMethods(EventType2 id) {
  Lists& lists = delDict();
  auto found = lists.find(id);
  return found == lists.end() ? nullptr : found->second;
}
