#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends the parts made through it, the last made first, when it ends (or at EndAll), so a part
// that ends may still reach the parts made before it. Declare it after the parts it orders: it
// then ends them before they go.
class PartOrder {
 public:
  PartOrder() = default;
  ~PartOrder() { EndAll(); }
  PartOrder(const PartOrder&) = delete;
  PartOrder& operator=(const PartOrder&) = delete;

  void EndAll() {
    while (!made_.empty()) {
      const Made last = made_.back();
      made_.pop_back();
      last.end(last.slot);
    }
  }

 private:
  template <class T>
  friend class Part;
  struct Made {
    void* slot;
    void (*end)(void*);
  };
  std::vector<Made> made_;
};

// One named part of a larger state (an engine context, a game): empty, made (owned here and ended
// by its PartOrder) or lent (owned elsewhere). T may be incomplete where a Part<T> is declared;
// only Make needs it whole, so a state can list parts of modules above its own.
template <class T>
class Part {
 public:
  Part() = default;
  ~Part() { Reset(); }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  // The part, or nullptr while it is neither made nor lent.
  T* Get() const { return part_; }

  // The part, made from `args` on first use; `order` ends it.
  template <class... Args>
  T& Make(PartOrder& order, Args&&... args) {
    if (part_ == nullptr) {
      auto made = std::make_unique<T>(std::forward<Args>(args)...);
      part_ = made.release();
      end_ = [](T* part) { delete part; };
      order.made_.push_back({this, [](void* slot) { static_cast<Part*>(slot)->Reset(); }});
    }
    return *part_;
  }

  // As Make; a part copied from this one (CopyFrom) is then a copy of it.
  template <class... Args>
  T& MakeCopyable(PartOrder& order, Args&&... args) {
    T& part = Make(order, std::forward<Args>(args)...);
    copy_ = [](Part& to, PartOrder& toOrder, const T& from) { to.MakeCopyable(toOrder, from); };
    return part;
  }
  // Makes this part a copy of `other`'s when that one was made copyable (the part this one had
  // ends); else leaves it as it is.
  void CopyFrom(PartOrder& order, const Part& other) {
    if (other.part_ == nullptr || other.copy_ == nullptr)
      return;
    Reset();
    other.copy_(*this, order, *other.part_);
  }

  // Makes `part`, owned by the caller, this part until it is given back.
  void Lend(T& part) {
    Reset();
    part_ = &part;
  }
  // Ends a loan, when `part` is still the one lent.
  void GiveBack(T& part) {
    if (part_ == &part && end_ == nullptr)
      part_ = nullptr;
  }

 private:
  void Reset() {
    copy_ = nullptr;
    T* part = std::exchange(part_, nullptr);
    if (auto end = std::exchange(end_, nullptr))
      end(part);
  }

  T* part_ = nullptr;
  void (*end_)(T*) = nullptr;
  void (*copy_)(Part&, PartOrder&, const T&) = nullptr;
};

}  // namespace engine
