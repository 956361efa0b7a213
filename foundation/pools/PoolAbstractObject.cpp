/*
 * Sends pooled components home and plays clips on one of them. The pool is looked up by catalogue
 * type name, so taking and freeing must name the same type. Freeing moves the object under the
 * pool's container, then has the manager mark it available.
 */
#include "foundation/pools/PoolAbstractObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

// typeid on the dereferenced object yields its dynamic type, so a SoundPoint freed through a base
// pointer still goes to the SoundPoint pool.
void PoolAbstractObject::Free() { FreeTo(engine::TypeNameOf(typeid(*this))); }

void PoolAbstractObject::FreeTo(const std::string& poolName) {
  // Freeing during shutdown must never create a manager.
  if (PoolManager::IsQuiting() || !PoolManager::IsInited()) return;
  auto* manager = PoolManager::Instance();
  if (!manager) return;
  auto* container = manager->GetRootTransform(poolName);
  // The pool marks an object wherever it stands, so the move has to happen here.
  object().SetParent(container ? container->sceneObject() : nullptr, true);
  manager->FreeObject(poolName, sceneObject());
}

void SoundPoint::PlayClip(float duration, std::shared_ptr<engine::audio::AudioClip> clip) {
  auto* point = Create<SoundPoint>(duration);
  if (!point) return;
  auto* source = point->_source.get();
  if (!source) return;
  source->SetClip(std::move(clip));
  source->Play();
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::PoolAbstractObject, "Dox44.Utils.PoolAbstractObject") {
  t.Base<engine::Behaviour>().Abstract();
}

ENGINE_REGISTER_TYPE(Dox44::Utils::SoundPoint, "Dox44.Utils.SoundPoint") {
  t.Base<Dox44::Utils::PoolAbstractObject>();
  t.Field("_source", &Dox44::Utils::SoundPoint::_source);
}
