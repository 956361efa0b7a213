#pragma once
// Callables with identity. A delegate made from an object and a member function equals every other
// delegate of the same object and function; one made from a lambda equals only itself and its copies.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  // From any callable; the identity is new and shared by copies.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  Delegate(F&& fn) : fn_(std::forward<F>(fn)), token_(std::make_shared<char>(0)) {}

  // From an object and a member function: equal to any delegate of the same pair.
  template <class C, class M>
  static Delegate Bind(C* object, M method) {
    Delegate d;
    d.fn_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
    d.object_ = object;
    static_assert(sizeof(M) <= sizeof(d.method_), "member function pointer too large");
    std::memcpy(d.method_, &method, sizeof(M));
    d.methodSize_ = sizeof(M);
    return d;
  }

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }

  bool operator==(const Delegate& o) const {
    if (object_ || o.object_)
      return object_ == o.object_ && methodSize_ == o.methodSize_ &&
             std::memcmp(method_, o.method_, methodSize_) == 0;
    if (!token_ || !o.token_) return !fn_ && !o.fn_;
    return token_ == o.token_;
  }
  bool operator!=(const Delegate& o) const { return !(*this == o); }

  // The object a member delegate was bound to (null for lambdas).
  const void* target() const { return object_; }

 private:
  std::function<R(Args...)> fn_;
  std::shared_ptr<char> token_;
  const void* object_ = nullptr;
  alignas(std::max_align_t) unsigned char method_[2 * sizeof(void*)] = {};
  size_t methodSize_ = 0;
};

// Handlers in order. Remove drops the last equal handler. Invocation runs over the list as it was when
// the invocation began, so handlers may add or remove handlers (themselves included) while it runs.
template <class Sig>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  bool Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Contains(const Handler& h) const { return std::find(handlers_.begin(), handlers_.end(), h) != handlers_.end(); }
  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& h : snapshot) h(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  MulticastDelegate& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  MulticastDelegate& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
