#pragma once
// A callable with identity, so that lists of handlers can remove "the same handler" again. Made from an
// object and one of its member functions, it equals every handler made from that pair; made from any
// other callable, it equals only itself and its copies. The framework names it through the Delegate alias
// below, so the engine's delegate type can take its place without touching callers.
// Bound to a scene object or component, it watches the owner the way a Ref does: once the owner is
// destroyed, calling it does nothing and the lists that hold it drop it.
#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace OrvoFramework {

template <class Signature>
class EventHandlerRef;

template <class R, class... Args>
class EventHandlerRef<R(Args...)> {
 public:
  EventHandlerRef() = default;

  // Bound to object->method. The method's parameters may be more derived than the handler's (a handler
  // of the event base bound to a method taking the concrete event).
  template <class C, class... P>
  requires(sizeof...(P) == sizeof...(Args)) EventHandlerRef(C* object, R (C::*method)(P...))
      : call_([object, method](Args... args) -> R { return (object->*method)(static_cast<P>(args)...); }),
        object_(object) {
    StoreMethod(method);
    WatchOwner(object);
  }

  template <class C, class... P>
  requires(sizeof...(P) == sizeof...(Args)) EventHandlerRef(const C* object, R (C::*method)(P...) const)
      : call_([object, method](Args... args) -> R { return (object->*method)(static_cast<P>(args)...); }),
        object_(object) {
    StoreMethod(method);
    WatchOwner(object);
  }

  // Any other callable: a fresh identity, shared by the copies of this handler.
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, EventHandlerRef> && std::is_invocable_r_v<R, F&, Args...>)
      EventHandlerRef(F callable)
      : call_(std::move(callable)), token_(NextToken()) {}

  R operator()(Args... args) const {
    if (OwnerGone()) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return call_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(call_); }
  // True once the scene object or component it is bound to has been destroyed.
  bool OwnerGone() const { return owner_ && !owner_->alive; }

  friend bool operator==(const EventHandlerRef& a, const EventHandlerRef& b) {
    return a.object_ == b.object_ && a.token_ == b.token_ && a.method_ == b.method_;
  }

 private:
  static uint64_t NextToken() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  template <class C>
  void WatchOwner(const C* object) {
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      if (object) owner_ = static_cast<const engine::Object*>(object)->lifeToken();
    }
  }

  template <class M>
  void StoreMethod(M method) {
    static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
    std::memcpy(method_.data(), &method, sizeof(M));
  }

  std::function<R(Args...)> call_;
  const void* object_ = nullptr;
  uint64_t token_ = 0;
  std::array<unsigned char, 16> method_{};
  std::shared_ptr<const engine::detail::LifeToken> owner_;
};

template <class Signature>
using Delegate = EventHandlerRef<Signature>;

}  // namespace OrvoFramework
