#pragma once
// The framework's two singleton bases.
//
// GameFrameworkBehaviourSingleton<T> (T derives from it): the held instance; else the first active T in
// the loaded scenes (held from then on, not moved); else a new object "[Singleton]" + T's full name
// carrying a new T, which survives scene loads. The instance is held by weak handle, so a destroyed one
// is looked for or made again.
//
// GameFrameworkSingleton<T>: a plain object made on first use, without a lock (main thread only).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"

namespace OrvoFramework {

template <class T>
class GameFrameworkBehaviourSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* held = Held().get()) return held;
    if (T* found = FindActive()) {
      Held() = engine::Ref<T>(found);
      return found;
    }
    engine::SceneObject* object = engine::SceneObject::Create("[Singleton]" + engine::TypeNameOf<T>());
    T* created = object->AddComponent<T>();
    Held() = engine::Ref<T>(created);
    engine::Object::DontDestroyOnLoad(object);
    return created;
  }

 private:
  static engine::Ref<T>& Held() {
    static engine::Ref<T> instance;
    return instance;
  }

  static T* FindActive() {
    for (engine::Scene* scene : engine::Runtime::Current().scenes().LoadedScenes()) {
      for (engine::SceneObject* root : scene->GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(false)) return found;
      }
    }
    return nullptr;
  }
};

template <class T>
class GameFrameworkSingleton {
 public:
  static T& Instance() {
    static std::unique_ptr<T> instance;
    if (!instance) instance = std::make_unique<T>();
    return *instance;
  }
};

}  // namespace OrvoFramework
