#pragma once
// A scene component with an ID that the element registry knows by its exact type and by its ID.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "foundation/runtime/Singleton.h"

namespace Dox44::SElement {

// The kit's singleton base: the same implementation as the utility library's.
template <class T>
using Singleton = Utils::Singleton<T>;

class SceneElement : public engine::Behaviour {
 public:
  std::string ID;  // unique among registered elements; set in the scene

  virtual void Init(std::any data) = 0;
  virtual void Free() {}
  virtual void OnDependencyReady() {}
};

// A kit component without fields or behaviour.
class MonitorSceneElement : public engine::Behaviour {};

}  // namespace Dox44::SElement
