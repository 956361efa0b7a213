#pragma once
// One object pool per class, process-wide, for short-lived records and event arguments. The pool owns
// every object it ever made: a taker gets a plain pointer and hands it back with Release, which runs the
// object's Dispose(). Objects handed back to a full pool are dropped.
#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Pool {

class TypePoolBase {
 public:
  virtual ~TypePoolBase() = default;
};

template <class T>
class ObjectPool : public TypePoolBase {
 public:
  static constexpr size_t InitialCapacity = 10;
  static constexpr size_t MaxSize = 10000;

  ObjectPool() { free_.reserve(InitialCapacity); }

  T* Get() {
    std::unique_ptr<T> object;
    if (free_.empty()) {
      object = std::make_unique<T>();
    } else {
      object = std::move(free_.back());
      free_.pop_back();
    }
    T* raw = object.get();
    inUse_.emplace(raw, std::move(object));
    return raw;
  }

  void Return(T* object) {
    if (!object) throw std::invalid_argument("Object is invalid.");
    auto taken = inUse_.find(object);
    if (taken == inUse_.end()) {
      const bool pooled = std::any_of(free_.begin(), free_.end(), [&](const auto& f) { return f.get() == object; });
      throw std::logic_error(pooled ? "Trying to release an object that has already been released to the pool."
                                    : "Trying to release an object that was not taken from this pool.");
    }
    std::unique_ptr<T> owned = std::move(taken->second);
    inUse_.erase(taken);
    owned->Dispose();
    if (free_.size() < MaxSize) free_.push_back(std::move(owned));
  }

  size_t CountInactive() const { return free_.size(); }
  size_t CountActive() const { return inUse_.size(); }

 private:
  std::vector<std::unique_ptr<T>> free_;
  std::unordered_map<T*, std::unique_ptr<T>> inUse_;
};

class TypePool {
 public:
  template <class T>
  static T* Acquire() {
    return GetReferencePool<T>().Get();
  }
  template <class T>
  static void Release(T* obj) {
    GetReferencePool<T>().Return(obj);
  }
  // T's pool, made on first use; the map is locked so that a pool is made once.
  template <class T>
  static ObjectPool<T>& GetReferencePool() {
    std::lock_guard<std::mutex> lock(Mutex());
    auto& slot = TypePoolMap()[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<ObjectPool<T>>();
    return static_cast<ObjectPool<T>&>(*slot);
  }

 private:
  static std::unordered_map<std::type_index, std::unique_ptr<TypePoolBase>>& TypePoolMap() {
    static std::unordered_map<std::type_index, std::unique_ptr<TypePoolBase>> map;
    return map;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace Pool
