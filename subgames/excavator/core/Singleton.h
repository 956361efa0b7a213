#pragma once
// The excavator's own scene-object singletons: a behaviour of type T registers itself when it is created
// and clears its registration when it goes. A second live instance loses its behaviour. With none
// registered, the first read of Instance searches the loaded scenes once (again after each destruction),
// so an object whose creation hook skipped the registration is still found.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace orvo::excavator {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (instance_ == nullptr && searchForInstance_) {
      searchForInstance_ = false;
      std::vector<T*> found = engine::SceneObject::FindObjectsOfType<T>();
      if (found.size() == 1) {
        instance_ = found.front();
      } else if (found.size() > 1) {
        engine::Log::Error("Expected exactly 1 " + std::string(T::kTypeName) + " but found " +
                           std::to_string(found.size()) + ".");
      }
    }
    return instance_;
  }
  static bool IsInitialized() { return instance_ != nullptr; }
  static bool ConfirmInitialized() {
    Instance();
    return IsInitialized();
  }
  static void AssertIsInitialized() {}

  // True while this object is the registered instance.
  bool IsRegistered() const { return instance_ == this; }

  void Awake() override {
    if (instance_ != nullptr && instance_ != this) {
      engine::Log::Error("Trying to instantiate a second instance of singleton class " + std::string(T::kTypeName) +
                         ". Additional Instance was destroyed");
      engine::Object::Destroy(this);
      return;
    }
    instance_ = static_cast<T*>(this);
    searchForInstance_ = false;
  }

  void OnDestroy() override {
    if (instance_ == this) {
      instance_ = nullptr;
      searchForInstance_ = true;
    }
  }

 protected:
  // For a type whose creation hook skips the registration: the object just created is looked for again
  // by the next read, even when an earlier search (before it existed) found none.
  static void AllowSearch() {
    if (instance_ == nullptr) searchForInstance_ = true;
  }

 private:
  static inline T* instance_ = nullptr;
  static inline bool searchForInstance_ = true;
};

}  // namespace orvo::excavator
