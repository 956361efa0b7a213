#pragma once
// A component reference fetched from a given object on first use and cached; fetched again once the
// cached component has been destroyed.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"

namespace Dox44::Utils {

template <class T>
class DelayGetComponent {
 public:
  T* Get(const engine::SceneObject* target) {
    if (T* held = instance_.get()) return held;
    if (!target) return nullptr;
    T* found = target->GetComponent<T>();
    if (!found) {
      engine::Log::Error(target->name() + " not get component " + engine::TypeNameOf<T>());
      return nullptr;
    }
    instance_ = found;
    return found;
  }
  T* Get(const engine::Component* target) { return target ? Get(target->sceneObject()) : nullptr; }
  T* Get(const engine::Component& target) { return Get(target.sceneObject()); }
  T* Get(const engine::SceneObject& target) { return Get(&target); }

 private:
  engine::Ref<T> instance_;
};

}  // namespace Dox44::Utils
