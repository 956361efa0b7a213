#pragma once
// Per-class queues of reusable objects. Acquire hands out a queued object or constructs one; Release
// clears it and queues it again. Every class's pool counts what happened to it. Thread safe: one lock for
// the class map and one per pool.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace OrvoFramework {

class ReferencePool;

// The class's catalogue full name ("OrvoFramework.MyEvent"), or its C++ name written the same way.
std::string ReadableTypeName(const std::type_info& type);

// Base of every poolable class. Clear() puts the object back into its freshly constructed state.
class IReference {
 public:
  virtual ~IReference() = default;
  virtual void Clear() = 0;

 private:
  friend class ReferencePool;

  // Set while the object waits in its pool, so a second release is seen at once.
  bool inPool_ = false;
};

// A class as the pool's run-time operations see it: identity, name, and how to construct it. The class
// catalogue will hand these out; ReferenceType::Of<T>() builds one for any C++ class.
struct ReferenceType {
  std::type_index id;
  std::string fullName;
  bool isClass = false;
  bool isAbstract = false;
  bool implementsReference = false;
  IReference* (*factory)() = nullptr;

  template <class T>
  static const ReferenceType* Of() {
    static const ReferenceType type = Make<T>();
    return &type;
  }

 private:
  template <class T>
  static ReferenceType Make() {
    ReferenceType type{typeid(T), ReadableTypeName(typeid(T))};
    type.isClass = std::is_class_v<T>;
    type.isAbstract = std::is_abstract_v<T>;
    type.implementsReference = std::is_base_of_v<IReference, T>;
    if constexpr (std::is_base_of_v<IReference, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      type.factory = []() -> IReference* { return new T(); };
    }
    return type;
  }
};

// A snapshot of one pool's counters.
class ReferencePoolInfo {
 public:
  ReferencePoolInfo(std::type_index type, std::string typeName, int unusedReferenceCount,
                    int usingReferenceCount, int acquireReferenceCount, int releaseReferenceCount,
                    int addReferenceCount, int removeReferenceCount)
      : type_(type),
        typeName_(std::move(typeName)),
        unused_(unusedReferenceCount),
        using_(usingReferenceCount),
        acquire_(acquireReferenceCount),
        release_(releaseReferenceCount),
        add_(addReferenceCount),
        remove_(removeReferenceCount) {}

  std::type_index Type() const { return type_; }
  const std::string& TypeName() const { return typeName_; }
  int UnusedReferenceCount() const { return unused_; }
  int UsingReferenceCount() const { return using_; }
  int AcquireReferenceCount() const { return acquire_; }
  int ReleaseReferenceCount() const { return release_; }
  int AddReferenceCount() const { return add_; }
  int RemoveReferenceCount() const { return remove_; }

 private:
  std::type_index type_;
  std::string typeName_;
  int unused_;
  int using_;
  int acquire_;
  int release_;
  int add_;
  int remove_;
};

class ReferencePool {
 public:
  // Strict checking validates run-time classes and reports an object released twice. Off at start.
  static bool EnableStrictCheck();
  static void SetEnableStrictCheck(bool value);

  // Number of per-class pools.
  static int Count();
  // One snapshot per pool, in the order the pools were created.
  static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();
  // Drops every queued object and every pool; objects in use are no longer counted.
  static void ClearAll();

  // The caller owns the object until it hands it back with Release.
  template <class T>
  requires(std::is_base_of_v<IReference, T> && !std::is_abstract_v<T> &&
           std::is_default_constructible_v<T>) static T* Acquire() {
    return static_cast<T*>(AcquireChecked(ReferenceType::Of<T>()));
  }
  static IReference* Acquire(const ReferenceType* referenceType);

  // Clears the object and queues it in the pool of its exact class; the caller must not touch it again.
  static void Release(IReference* reference);

  template <class T>
  static void Add(int count) {
    AddChecked(ReferenceType::Of<T>(), count);
  }
  static void Add(const ReferenceType* referenceType, int count);

  template <class T>
  static void Remove(int count) {
    RemoveChecked(ReferenceType::Of<T>(), count);
  }
  static void Remove(const ReferenceType* referenceType, int count);

  template <class T>
  static void RemoveAll() {
    RemoveAllChecked(ReferenceType::Of<T>());
  }
  static void RemoveAll(const ReferenceType* referenceType);

 private:
  static IReference* AcquireChecked(const ReferenceType* referenceType);
  static void AddChecked(const ReferenceType* referenceType, int count);
  static void RemoveChecked(const ReferenceType* referenceType, int count);
  static void RemoveAllChecked(const ReferenceType* referenceType);
};

}  // namespace OrvoFramework
