#pragma once
// Base of scene objects and components, and the weak handle `Ref<T>` that every callback which can
// outlive its owner holds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Reflected.h"

namespace engine {

namespace detail {
struct LifeToken {
  bool alive = true;
  std::vector<std::pair<int, std::function<void()>>> onDestroyed;
  int nextId = 1;
};
}  // namespace detail

class Object : public Reflected {
 public:
  Object();
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components come from pools by size, so the ones made one after another lie next
  // to each other in memory and the frame passes over them read memory in order. (Plain heap under
  // AddressSanitizer, which then sees every object.)
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t instanceId() const { return instanceId_; }

  // True once Destroy was called (the object still exists until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

  // Takes effect at the end of the frame (or `delay` scaled seconds later).
  static void Destroy(Object* obj, float delay = 0.0f);
  // Takes effect at once.
  static void DestroyImmediate(Object* obj);
  // Moves a root scene object into the persistent scene.
  static void DontDestroyOnLoad(Object* obj);

  // Called once when the object is really destroyed (not when Destroy is requested).
  int AddDestroyListener(std::function<void()> fn);
  void RemoveDestroyListener(int id);

  const std::shared_ptr<detail::LifeToken>& lifeToken() const { return token_; }

 protected:
  // Marks the object dead: every Ref to it tests false from now on, destroy listeners run.
  void Invalidate();

 private:
  friend class Runtime;
  std::string name_;
  uint64_t instanceId_;
  std::shared_ptr<detail::LifeToken> token_;
  bool destroyPending_ = false;
};

// Weak handle to an Object (or a subclass). Tests false once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }
  // True when the handle was set to an object (alive or not).
  bool WasSet() const { return static_cast<bool>(token_); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::LifeToken> token_;
  T* ptr_ = nullptr;
};

// Same object (or both null) after destruction checks.
template <class T>
bool IsAlive(const Ref<T>& r) {
  return static_cast<bool>(r);
}

}  // namespace engine
