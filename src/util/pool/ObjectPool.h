#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

// A last-in first-out stack of reusable objects with optional get and release hooks.
// The pool owns every object it creates: an object handed out by Get stays valid until the pool
// is destroyed, and goes back with Release. Main thread only.
template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
      : m_actionOnGet(std::move(actionOnGet)), m_actionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The most recently released object, or a new one; never null.
  T* Get();

  // Gives the object back; with `clear` the release hook runs on it first. An object that is
  // already idle in the pool, or that the pool did not make, is reported on the error log and
  // left out, so the pool never hands one object out twice.
  void Release(T* element, bool clear = true);

  int countAll() const { return static_cast<int>(m_owned.size()); }
  int countActive() const { return countAll() - countInactive(); }
  int countInactive() const { return static_cast<int>(m_stack.size()); }

 private:
  struct Owned {
    std::unique_ptr<T> object;
    bool idle = false;
  };

  std::vector<T*> m_stack;
  Action m_actionOnGet;
  Action m_actionOnRelease;
  std::unordered_map<const T*, Owned> m_owned;
};

template <class T>
T* ObjectPool<T>::Get() {
  T* element = nullptr;
  if (m_stack.empty()) {
    auto object = std::make_unique<T>();
    element = object.get();
    m_owned.emplace(element, Owned{std::move(object), false});
  } else {
    element = m_stack.back();
    m_stack.pop_back();
    m_owned.at(element).idle = false;
  }
  if (m_actionOnGet)
    m_actionOnGet(*element);
  return element;
}

template <class T>
void ObjectPool<T>::Release(T* element, bool clear) {
  auto found = m_owned.find(element);
  if (found == m_owned.end()) {
    engine::Log::Error("Trying to release an object that does not belong to this pool.");
    return;
  }
  if (found->second.idle) {
    engine::Log::Error(
        "Internal error. Trying to destroy object that is already released to pool.");
    return;
  }
  if (clear && m_actionOnRelease)
    m_actionOnRelease(*element);
  found->second.idle = true;
  m_stack.push_back(element);
}
