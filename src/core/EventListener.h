#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// A listener of the event buses: a callable of a fixed argument list (none, or one to four
// values taken by value or by const reference) that returns nothing.
//
// Identity: two listeners are equal when they have the same receiver and the same handler.
//  - Member function: the receiver is the object (as the class that declares the handler), the
//    handler is the member pointer. `EventListener(this, &MainPanel::OnGoldChanged)`.
//  - Free or static function: no receiver; the handler is the function pointer.
//  - Function object (`Bind`): the receiver is the owner token given with it and the handler is
//    the handler name given with it; the function object itself plays no part.
// Listeners of different kinds or argument lists are never equal. A window can therefore remove,
// when it is disabled, a listener that it builds anew from the same receiver and handler.
// A listener does not own or watch its receiver: remove it before the receiver goes away.
class EventListener {
 public:
  // The absent listener: the buses ignore it.
  EventListener() = default;

  // A null receiver or handler gives the absent listener.
  template <class Obj, class R, class... P>
  EventListener(Obj* receiver, void (R::*handler)(P...)) {
    CheckParameters<P...>();
    if (receiver == nullptr || handler == nullptr)
      return;
    R* object = receiver;
    receiver_ = object;
    target_ = std::make_shared<Member<R, void (R::*)(P...), std::decay_t<P>...>>(object, handler);
  }

  template <class Obj, class R, class... P>
  EventListener(const Obj* receiver, void (R::*handler)(P...) const) {
    CheckParameters<P...>();
    if (receiver == nullptr || handler == nullptr)
      return;
    const R* object = receiver;
    receiver_ = object;
    target_ = std::make_shared<Member<const R, void (R::*)(P...) const, std::decay_t<P>...>>(
        object, handler);
  }

  template <class... P>
  EventListener(void (*handler)(P...)) {
    CheckParameters<P...>();
    if (handler == nullptr)
      return;
    target_ = std::make_shared<Function<void (*)(P...), std::decay_t<P>...>>(handler);
  }

  // A function object identified by (`owner`, `handlerName`). P... must be given:
  // `EventListener::Bind<int>(this, "OnGold", [this](int n) { ... })`.
  template <class... P>
  static EventListener Bind(const void* owner, std::string handlerName,
                            std::type_identity_t<std::function<void(P...)>> function) {
    CheckParameters<P...>();
    EventListener listener;
    if (function) {
      listener.receiver_ = owner;
      listener.target_ =
          std::make_shared<Bound<std::decay_t<P>...>>(std::move(handlerName), std::move(function));
    }
    return listener;
  }

  explicit operator bool() const { return target_ != nullptr; }
  bool operator==(const EventListener& other) const;

  // Whether both take the same argument list. False when either is absent.
  bool SameArguments(const EventListener& other) const;
  // The argument list as text, such as "void (int)"; "absent" for the absent listener.
  std::string ArgumentsText() const;

  // Calls the listener with `args` if it takes exactly their types. A listener of another
  // argument list (a cast error) or an error the listener raises is written to the error log,
  // naming `bus` and `id`; nothing reaches the caller.
  template <class Id, class... A>
  void Deliver(std::string_view bus, Id id, const A&... args) const noexcept;

 private:
  struct Target {
    virtual ~Target() = default;
    virtual const std::type_info& Arguments() const = 0;
    // `other` has the same dynamic type as this.
    virtual bool SameHandler(const Target& other) const = 0;
  };

  template <class... D>
  struct Callable : Target {
    const std::type_info& Arguments() const final { return typeid(void(D...)); }
    virtual void Call(const D&... args) const = 0;
  };

  template <class R, class M, class... D>
  struct Member final : Callable<D...> {
    Member(R* r, M h) : receiver(r), handler(h) {}
    void Call(const D&... args) const override { (receiver->*handler)(args...); }
    bool SameHandler(const Target& other) const override {
      return handler == static_cast<const Member&>(other).handler;
    }
    R* receiver;
    M handler;
  };

  template <class F, class... D>
  struct Function final : Callable<D...> {
    explicit Function(F f) : function(f) {}
    void Call(const D&... args) const override { function(args...); }
    bool SameHandler(const Target& other) const override {
      return function == static_cast<const Function&>(other).function;
    }
    F function;
  };

  template <class... D>
  struct Bound final : Callable<D...> {
    template <class F>
    Bound(std::string n, F f) : name(std::move(n)), function(std::move(f)) {}
    void Call(const D&... args) const override { function(args...); }
    bool SameHandler(const Target& other) const override {
      return name == static_cast<const Bound&>(other).name;
    }
    std::string name;
    std::function<void(D...)> function;
  };

  template <class... P>
  static constexpr void CheckParameters() {
    static_assert(sizeof...(P) <= 4, "a listener takes at most four arguments");
    static_assert((std::is_constructible_v<P, const std::decay_t<P>&> && ...),
                  "listener parameters are taken by value or by const reference");
  }

  static void ReportCastError(std::string_view bus, const std::string& id,
                              const std::string& listenerArguments, const std::type_info& passed);
  static void ReportFailure(std::string_view bus, const std::string& id, std::string_view what);

  const void* receiver_ = nullptr;
  std::shared_ptr<const Target> target_;
};

template <class Id, class... A>
void EventListener::Deliver(std::string_view bus, Id id, const A&... args) const noexcept {
  if (target_ == nullptr)
    return;
  const std::type_info& passed = typeid(void(std::decay_t<A>...));
  if (target_->Arguments() != passed) {
    ReportCastError(bus, ToString(id), ArgumentsText(), passed);
    return;
  }
  try {
    static_cast<const Callable<std::decay_t<A>...>&>(*target_).Call(args...);
  } catch (const std::exception& error) {
    ReportFailure(bus, ToString(id), error.what());
  } catch (...) {
    ReportFailure(bus, ToString(id), "unknown error");
  }
}
