#pragma once
// The scene-object service that exists once: found in the loaded scenes on first access, or made as a
// temporary object. HandleAwake runs exactly once for each object that becomes the instance.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"

namespace Dox44::Utils {

namespace detail {
// First component of `type` (or derived) on an active object of any loaded scene, in hierarchy order.
engine::Component* FindActiveComponent(const std::function<engine::Component*(engine::SceneObject&)>& pick);
}  // namespace detail

template <class T>
class BehaviourSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (IsQuiting()) return nullptr;
    if (T* held = instance_.get()) return held;
    T* found = static_cast<T*>(detail::FindActiveComponent([](engine::SceneObject& o) -> engine::Component* {
      return o.GetComponent<T>();
    }));
    if (!found) {
      const std::string name = engine::TypeNameOf<T>();
      engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        // The new component adopts itself (and runs HandleAwake) inside AddComponent.
        found = engine::SceneObject::Create("Temp Instance of " + name)->AddComponent<T>();
      }
      if (!found) {
        engine::Log::Error("Problem during the creation of " + name);
        return nullptr;
      }
    }
    Adopt(found);
    return instance_.get();
  }
  static bool IsInited() { return static_cast<bool>(instance_); }
  // True once the app is quitting: no instance is handed out any more.
  static bool IsQuiting() {
    auto* rt = engine::Runtime::TryCurrent();
    return !rt || rt->isQuitting();
  }

  virtual void HandleAwake() {}
  virtual void HandleApplicationQuit() {}

  void Awake() final {
    if (!instance_ && !IsQuiting()) Adopt(static_cast<T*>(this));
  }
  void OnApplicationQuit() override {
    if (instance_.get() != this) return;
    HandleApplicationQuit();
    instance_.reset();
  }

 private:
  static void Adopt(T* candidate) {
    instance_ = candidate;
    auto* base = static_cast<BehaviourSingleton*>(candidate);
    if (base->handledAwake_) return;
    base->handledAwake_ = true;
    candidate->HandleAwake();
  }
  bool handledAwake_ = false;
  static inline engine::Ref<T> instance_;
};

}  // namespace Dox44::Utils
