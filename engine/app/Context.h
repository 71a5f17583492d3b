#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// The state of one running game: its clock, input, world, tweens, routines, transfers, store,
// settings and caches. Each engine module keeps its part in a type of its own, made the first
// time the module asks for it and ended with the context, the last made first. Parts owned
// elsewhere (the App's world and clock) are lent with Lend.
//
// The App owns one and makes it current while it lives, so the calls that are static by nature
// (Time, Input, the main store) reach the running game's state. Tests make contexts as they need
// them, several side by side.
class Context {
 public:
  Context() = default;
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The context of the running game; nullptr while none is current.
  static Context* Current();
  static void SetCurrent(Context* context);
  // The current context, for calls that only make sense inside a running game: without one, an
  // error line and the process ends (a fault of the caller, not of play).
  static Context& Running();

  // The part of type T, made on first use (from the context when T takes one).
  template <class T>
  T& Get() {
    if (T* part = Find<T>())
      return *part;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Context&>)
      made = std::make_unique<T>(*this);
    else
      made = std::make_unique<T>();
    T& part = *made;
    Keep(Id<T>(), &part, std::make_unique<Owned<T>>(std::move(made)));
    return part;
  }

  // The part of type T, or nullptr while it has not been made or lent.
  template <class T>
  T* Find() const {
    const size_t id = Id<T>();
    return id < parts_.size() ? static_cast<T*>(parts_[id]) : nullptr;
  }

  // Makes `part`, owned by the caller, this context's part of type T until the context ends.
  template <class T>
  void Lend(T& part) {
    Keep(Id<T>(), &part, nullptr);
  }
  // Ends a loan of Lend, when `part` is still the one lent.
  template <class T>
  void GiveBack(T& part) {
    if (Find<T>() == &part)
      parts_[Id<T>()] = nullptr;
  }

  // The application's own state above the engine (a game's managers and windows): one object of
  // the application's type T, made at first use and ended before every part of the engine.
  template <class T>
  T& Application() {
    if (application_ == nullptr) {
      std::unique_ptr<T> made;
      if constexpr (std::is_constructible_v<T, Context&>)
        made = std::make_unique<T>(*this);
      else
        made = std::make_unique<T>();
      application_ = {made.release(), [](void* state) { delete static_cast<T*>(state); }};
      applicationType_ = &typeid(T);
    }
    CheckApplication(typeid(T));
    return *static_cast<T*>(application_.get());
  }
  // The application's state, or nullptr while it has not been made.
  template <class T>
  T* FindApplication() const {
    if (application_ == nullptr)
      return nullptr;
    CheckApplication(typeid(T));
    return static_cast<T*>(application_.get());
  }
  // Ends the application's state now (it is made anew at the next use).
  void EndApplication();

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Owned : Holder {
    explicit Owned(std::unique_ptr<T> p) : part(std::move(p)) {}
    std::unique_ptr<T> part;
  };

  // One small number per part type, the same in every context.
  static size_t NextId();
  template <class T>
  static size_t Id() {
    static const size_t id = NextId();
    return id;
  }

  void Keep(size_t id, void* part, std::unique_ptr<Holder> holder);
  // A context serves one application type: asking for another is a fault of the caller.
  void CheckApplication(const std::type_info& type) const;

  struct Made {
    size_t id = 0;
    std::unique_ptr<Holder> holder;
  };

  std::vector<void*> parts_;  // by type number
  std::vector<Made> made_;    // in the order made
  std::unique_ptr<void, void (*)(void*)> application_{nullptr, nullptr};
  const std::type_info* applicationType_ = nullptr;
};

}  // namespace engine
