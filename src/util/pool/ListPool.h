#pragma once

#include <vector>

#include "util/pool/ObjectPool.h"

// The process-wide pool of lists of T, shared by every user of lists of that element type.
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
    // Never destroyed: lists handed out stay valid to the end of the process.
    static auto* pool =
        new ObjectPool<std::vector<T>>({}, [](std::vector<T>& list) { list.clear(); });
    return *pool;
  }
};
