#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

// The handlers of one widget event (a button's clicks, a slider's value changes), called in the
// order added. While Invoke runs, handlers added wait for the next Invoke and handlers removed
// are skipped if they have not been called yet. A handler that throws is logged and the next
// one runs.
template <class... Args>
class EventList {
 public:
  using Id = uint64_t;
  using Handler = std::function<void(Args...)>;

  Id Add(Handler handler) {
    entries_.push_back({next_, std::move(handler), false});
    return next_++;
  }
  void Remove(Id id) {
    for (Entry& entry : entries_) {
      if (entry.id == id)
        entry.removed = true;
    }
    Compact();
  }
  void RemoveAll() {
    for (Entry& entry : entries_)
      entry.removed = true;
    Compact();
  }
  size_t Count() const {
    size_t live = 0;
    for (const Entry& entry : entries_)
      live += entry.removed ? 0 : 1;
    return live;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].removed || !entries_[i].handler)
        continue;
      Handler handler = entries_[i].handler;  // the call may add handlers and move the list
      try {
        handler(args...);
      } catch (const std::exception& error) {
        Log::Error(std::string("a widget event handler failed: ") + error.what());
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    Id id = 0;
    Handler handler;
    bool removed = false;
  };
  void Compact() {
    if (depth_ == 0)
      std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  Id next_ = 1;
  int depth_ = 0;
};

}  // namespace engine
