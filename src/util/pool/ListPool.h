#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/Game.h"
#include "util/pool/ObjectPool.h"

// A game's pools of lists, one per element type: a list handed out stays valid while the game
// runs.
class ListPools {
 public:
  template <class T>
  ObjectPool<std::vector<T>>& For() {
    std::unique_ptr<Holder>& held = pools_[std::type_index(typeid(T))];
    if (held == nullptr)
      held = std::make_unique<Pool<T>>();
    return static_cast<Pool<T>&>(*held).pool;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Pool : Holder {
    ObjectPool<std::vector<T>> pool{{}, [](std::vector<T>& list) { list.clear(); }};
  };
  std::unordered_map<std::type_index, std::unique_ptr<Holder>> pools_;
};

// The current game's pool of lists of T, shared by every user of lists of that element type.
template <class T>
class ListPool {
 public:
  // A new list, or a released one (non-empty if it was released without clearing).
  static std::vector<T>* Get() { return s_listPool().Get(); }

  // Gives the list back; with `clear` it is emptied on the way in.
  static void Release(std::vector<T>* toRelease, bool clear = true) {
    s_listPool().Release(toRelease, clear);
  }

 private:
  static ObjectPool<std::vector<T>>& s_listPool() {
    return Game::Current().Made(&Game::lists).template For<T>();
  }
};
