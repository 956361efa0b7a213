#pragma once
// A plain process-wide object made on first access under its own lock. T must keep its parameterless
// constructor private or protected and befriend Singleton<T>, so nothing else can make a second one.
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/TypeCatalogue.h"

namespace Dox44::Utils {

namespace detail {
// Short name of a type for messages: the catalogue's short name, else the C++ name without scopes.
std::string ShortTypeName(std::type_index type);
}  // namespace detail

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (T* held = instance_.load(std::memory_order_acquire)) return *held;
    std::lock_guard guard(lock_);
    if (T* held = instance_.load(std::memory_order_relaxed)) return *held;
    if constexpr (std::is_default_constructible_v<T>) {
      // A public constructor would let callers make more than the one instance.
      throw std::logic_error("A private or protected constructor is missing for '" +
                             detail::ShortTypeName(typeid(T)) + "'.");
    } else {
      auto made = std::unique_ptr<T>(new T());
      T* raw = made.get();
      Objects().push_back(std::move(made));
      instance_.store(raw, std::memory_order_release);
      return *raw;
    }
  }
  static bool HasInstance() { return instance_.load(std::memory_order_acquire) != nullptr; }

  // Runs OnDispose, then forgets the instance: the next access makes a new one. The disposed object
  // stays allocated, so references callers still hold do not dangle.
  virtual void Dispose() {
    OnDispose();
    instance_.store(nullptr, std::memory_order_release);
  }
  virtual void OnDispose() {}

  virtual ~Singleton() = default;

 protected:
  Singleton() = default;

 private:
  static std::vector<std::unique_ptr<T>>& Objects() {
    static std::vector<std::unique_ptr<T>> objects;
    return objects;
  }
  static inline std::mutex lock_;
  static inline std::atomic<T*> instance_{nullptr};
};

}  // namespace Dox44::Utils
