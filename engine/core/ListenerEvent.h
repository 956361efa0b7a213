/*
 * Raises an event to two lists in turn. For the persistent list the first event argument is
 * converted to a MethodArg and handed to InvokePersistent with each listener; the runtime list
 * receives all arguments unchanged. Each list is copied just before it runs, so listeners may edit
 * both, and a runtime listener added by a persistent one is still called in the same raise.
 */
#pragma once
// Widget-style events with two listener lists: persistent listeners declared by content (a target and a
// bindable method of the catalogue) and runtime listeners added by code. RemoveAllListeners clears the
// runtime list only. Invoke calls the persistent listeners first, then the runtime ones.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/TypeCatalogue.h"

namespace engine {

struct PersistentListener {
  Ref<Object> target;
  std::string method;
  MethodArg arg;
  bool hasStaticArg = false;
};

namespace detail {
// The order of the tests matters: bool also counts as integral, so it is taken first to stay a
// bool. Wider integers and enums narrow to int, double narrows to float, and a type that fits no
// branch gives a default MethodArg.
template <class A>
MethodArg ToMethodArg(const A& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return MethodArg(a);
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return MethodArg(static_cast<int>(a));
  else if constexpr (std::is_floating_point_v<D>) return MethodArg(static_cast<float>(a));
  else if constexpr (std::is_convertible_v<D, std::string>) return MethodArg(std::string(a));
  else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
    return MethodArg(static_cast<Object*>(a));
  else return MethodArg();
}
void InvokePersistent(const PersistentListener& l, const MethodArg& dynamicArg, bool hasDynamic);
}  // namespace detail

template <class... Args>
class ListenerEvent {
 public:
  using Handler = Delegate<void(Args...)>;

  void AddListener(Handler h) { runtime_.Add(std::move(h)); }
  // A lambda is matched only through the same Delegate or a copy of it; wrapping the lambda again
  // makes a new identity that removes nothing.
  void RemoveListener(const Handler& h) { runtime_.Remove(h); }
  void RemoveAllListeners() { runtime_.Clear(); }
  size_t GetRuntimeListenerCount() const { return runtime_.Count(); }

  void AddPersistentListener(PersistentListener l) { persistent_.push_back(std::move(l)); }
  size_t GetPersistentEventCount() const { return persistent_.size(); }
  const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
  std::vector<PersistentListener>& persistentListeners() { return persistent_; }

  void Invoke(Args... args) const {
    if (!persistent_.empty()) {
      MethodArg dyn;
      bool hasDyn = false;
      // Without event arguments dyn stays default and hasDyn stays false, which tells the callee
      // that no value came with the event.
      if constexpr (sizeof...(Args) > 0) {
        dyn = FirstArg(args...);
        hasDyn = true;
      }
      const auto listeners = persistent_;
      for (auto& l : listeners) detail::InvokePersistent(l, dyn, hasDyn);
    }
    runtime_.Invoke(args...);
  }

 private:
  template <class First, class... Rest>
  static MethodArg FirstArg(const First& f, const Rest&...) {
    return detail::ToMethodArg(f);
  }
  std::vector<PersistentListener> persistent_;
  MulticastDelegate<void(Args...)> runtime_;
};

}  // namespace engine
