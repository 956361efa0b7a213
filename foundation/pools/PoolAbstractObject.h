#pragma once
// Base of poolable components whose pool is named after the class's catalogue name (for example
// "Dox44.Utils.SoundPoint"); the scene's PoolManager needs a row with that name.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "foundation/runtime/DelayGetComponent.h"
#include "foundation/pools/PoolManager.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace Dox44::Utils {

class PoolAbstractObject : public engine::Behaviour {
 public:
  engine::ui::RectTransform* RectTransform() { return _delayGetRectTransform.Get(sceneObject()); }

  template <class M>
  static M* Create() {
    auto* manager = PoolManager::Instance();
    engine::SceneObject* obj = manager ? manager->CreateObject(engine::TypeNameOf<M>()) : nullptr;
    return obj ? obj->GetComponent<M>() : nullptr;
  }
  template <class M>
  static M* Create(float duration) {
    auto* manager = PoolManager::Instance();
    engine::SceneObject* obj = manager ? manager->CreateObject(engine::TypeNameOf<M>(), duration) : nullptr;
    return obj ? obj->GetComponent<M>() : nullptr;
  }
  template <class M>
  void Free() {
    FreeTo(engine::TypeNameOf<M>());
  }
  // Free into the pool named after this object's own catalogue type.
  void Free();

 private:
  void FreeTo(const std::string& poolName);
  DelayGetComponent<engine::ui::RectTransform> _delayGetRectTransform;
};

class SoundPoint : public PoolAbstractObject {
 public:
  engine::Ref<engine::audio::AudioSource> _source;
  // Plays on a pooled point that returns to its pool after `duration` seconds.
  static void PlayClip(float duration, std::shared_ptr<engine::audio::AudioClip> clip);
};

}  // namespace Dox44::Utils
