/*
 * Pools clones of one template, each tracked through a marker component that says whether it is
 * available. The constructor fills the pool, GetNextFree hands out a clone and may grow the pool,
 * and the free methods only flip markers, so objects are reused rather than destroyed.
 * DestroyAllObjects empties the pool.
 */
#include "foundation/pools/ObjectRecycler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "foundation/extensions/EngineExtension.h"

namespace Dox44::Utils {

ObjectRecycler::ObjectRecycler(engine::SceneObject* objectToRecycle, int initialCapacity,
                               engine::SceneObject* parentObject)
    : ObjectRecycler(objectToRecycle, initialCapacity, parentObject, nullptr) {}

ObjectRecycler::ObjectRecycler(engine::SceneObject* objectToRecycle, int initialCapacity,
                               engine::SceneObject* parentObject, InstantiateAction onInstantiate)
    : _onInstantiate(std::move(onInstantiate)),
      _objectToRecycle(objectToRecycle),
      _parentObject(parentObject),
      _hasParent(parentObject != nullptr) {
  // A negative capacity must not reach the cast, where it would become a huge size; the loop then
  // creates nothing either.
  if (initialCapacity > 0) _objectList.reserve(static_cast<size_t>(initialCapacity));
  for (int i = 0; i < initialCapacity; ++i) InstantiateNewRecyclable();
}

RecyclableObject* ObjectRecycler::InstantiateNewRecyclable() {
  auto* source = _objectToRecycle.get();
  if (!source) {
    engine::Log::Error("ObjectRecycler: the template is missing");
    return nullptr;
  }
  engine::SceneObject* clone = engine::Instantiate(*source, nullptr);
  if (!clone) return nullptr;
  auto* marker = clone->AddComponent<RecyclableObject>();
  if (auto* container = _parentObject.get()) clone->SetParent(container, false);
  marker->SetIsAvailabe(true);
  _objectList.emplace_back(marker);
  // Runs last, so the callback sees a clone that already has its marker, its parent and its place
  // in the list.
  if (_onInstantiate) _onInstantiate(clone);
  return marker;
}

engine::SceneObject* ObjectRecycler::GetNextFree(bool dontInstantiateNew) {
  RecyclableObject* free = nullptr;
  for (const auto& ref : _objectList) {
    // Takes the first available clone in creation order and passes over entries whose object was
    // destroyed.
    if (auto* marker = ref.get(); marker && marker->IsAvailabe()) {
      free = marker;
      break;
    }
  }
  // When the caller forbids growth, an exhausted pool answers null.
  if (!free && !dontInstantiateNew) free = InstantiateNewRecyclable();
  if (!free) return nullptr;
  free->SetIsAvailabe(false);
  return free->sceneObject();
}

void ObjectRecycler::FreeObject(engine::SceneObject* obj) {
  if (!obj) return;
  // A template that carried its own marker gives clones two: both must agree.
  const auto markers = obj->GetComponents<RecyclableObject>();
  if (markers.empty()) {
    engine::Log::Error("Try to free [" + obj->name() + "] that is not recyclable.");
    return;
  }
  // The markers alone decide; the pool's list is not consulted.
  for (auto* m : markers) m->SetIsAvailabe(true);
}

void ObjectRecycler::FreeAllObjects() {
  auto* container = _parentObject.get();
  for (const auto& ref : _objectList) {
    auto* marker = ref.get();
    if (!marker) {
      engine::Log::Warning("An object from recycler [" + std::string(container ? container->name() : "") +
                           "] is already destroyed.");
      // Dead entries stay in the list, so each later call warns about them again.
      continue;
    }
    auto& obj = marker->object();
    // Clones that were moved elsewhere while in use return to the container.
    if (container && obj.parent() != container) obj.SetParent(container, true);
    marker->SetIsAvailabe(true);
  }
}

void ObjectRecycler::DestroyAllObjects() {
  for (const auto& ref : _objectList)
    if (auto* marker = ref.get()) DestroyObject(marker->sceneObject());
  // The parent object passed to the constructor is destroyed too, so it must not hold anything
  // that has to outlive the pool.
  if (auto* container = _parentObject.get()) DestroyObject(container);
  // The template reference stays, so GetNextFree can still build new clones afterwards while the
  // template exists.
  _objectList.clear();
}

void ObjectRecycler::DestroyObject(engine::Object* obj) { EngineExtension::DestroyBasedOnRunning(obj); }

}  // namespace Dox44::Utils
