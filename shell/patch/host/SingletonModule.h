#pragma once
// The updater's singleton module: singletons created and destroyed by type, updated once per frame in
// the order of their creation priority (higher first, then creation order), and a host for routines
// that belong to no scene object. Its driver lives on a persistent scene object, so singletons and
// routines go on across single-mode scene loads. Main thread only.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace orvo::shell {

class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual void OnCreate() {}
  virtual void OnUpdate() {}
  virtual void OnDestroy() {}
};

class SingletonModule {
 public:
  // Makes the driver; idempotent. Destroy destroys every singleton (last created first), stops the
  // module's routines and removes the driver.
  static void Initialize();
  static void Destroy();
  static bool IsInitialized();

  template <class T>
  static T* CreateSingleton(int priority = 0) {
    if (T* existing = GetSingleton<T>()) {
      ReportDuplicate(typeid(T).name());
      return existing;
    }
    auto made = std::make_unique<T>();
    T* raw = made.get();
    if (!Add(std::type_index(typeid(T)), std::move(made), priority)) return nullptr;
    return raw;
  }
  template <class T>
  static T* GetSingleton() {
    return static_cast<T*>(Find(std::type_index(typeid(T))));
  }
  template <class T>
  static void DestroySingleton() {
    Remove(std::type_index(typeid(T)));
  }
  template <class T>
  static bool Contains() {
    return Find(std::type_index(typeid(T))) != nullptr;
  }

  static engine::RoutineHandle StartCoroutine(engine::Routine routine);
  static void StopCoroutine(const engine::RoutineHandle& handle);

  // One frame's update of every singleton (the driver calls it).
  static void Update();

 private:
  static bool Add(std::type_index type, std::unique_ptr<ISingleton> singleton, int priority);
  static ISingleton* Find(std::type_index type);
  static void Remove(std::type_index type);
  static void ReportDuplicate(const char* type);
};

// The component on the module's persistent object.
class SingletonModuleDriver : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace orvo::shell
