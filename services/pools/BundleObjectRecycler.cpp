/*
 * Fills a pool with instances of one loaded template and lends them out by flipping a marker
 * component on the instance. InitAsync has to run first, since it sets the template handle and the
 * parent that later instantiations use. GetNextFree searches the list and makes a new object when
 * none is free; freeing flips the marker back and leaves the object in the list. Entries are
 * references that read as null once their object is destroyed, so the loops test them.
 */
#include "services/pools/BundleObjectRecycler.h"

#include <algorithm>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/runtime/Yielders.h"

namespace orvo::services {

using Dox44::Utils::RecyclableObject;

bool BundleObjectRecycler::IsTemplateLoaded() const { return _objectHandle && _objectHandle->succeeded(); }

engine::Routine BundleObjectRecycler::InitAsync(std::string templatePath, int initialCapacity,
                                                engine::SceneObject* parentObject) {
  _templatePath = std::move(templatePath);
  // The floor of 1 also keeps a negative capacity from turning into a huge size_t. This reserves
  // list space and makes no objects.
  _objectList.reserve(static_cast<size_t>(std::max(initialCapacity, 1)));
  // The load below suspends, and the parent may be destroyed meanwhile; a Ref then reads as null
  // where the raw pointer would dangle.
  engine::Ref<engine::SceneObject> parent(parentObject);
  _objectHandle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(_templatePath);
  co_await _objectHandle;
  // A failed load is logged and the routine goes on: the instantiation at the end returns at once
  // without a loaded template.
  if (!_objectHandle->succeeded())
    engine::Log::Error("pool template " + _templatePath + " cannot be loaded: " + _objectHandle->error());
  _parentObject = parent;
  co_await InstantiateNewRecyclableAsync();
}

engine::Routine BundleObjectRecycler::InstantiateNewRecyclableAsync() {
  if (!IsTemplateLoaded()) co_return;
  auto operation = _objectHandle->InstantiateAsync(_parentObject.get());
  co_await operation;
  engine::SceneObject* made = operation->instance();
  if (_destroyed) {  // the pool went while this one was made (also every later follow-up)
    if (made) engine::Object::Destroy(made);
    co_return;
  }
  if (!operation->succeeded() || !made) {
    engine::Log::Error("pool template " + _templatePath + " cannot be instantiated: " + operation->error());
    co_return;
  }
  auto* marker = made->AddComponent<RecyclableObject>();
  marker->SetIsAvailabe(true);
  _objectList.emplace_back(marker);
}

engine::Routine BundleObjectRecycler::InitInstantiateFollowUp(int count) {
  for (int i = 0; i < count; ++i) {
    co_await InstantiateNewRecyclableAsync();
    // The wait follows the last object too, so a count of 5 takes 15 frame waits.
    for (int frame = 0; frame < WaitInitFrame; ++frame) co_await Dox44::Utils::Yielders::EndOfFrame();
  }
}

engine::Routine BundleObjectRecycler::GetNextFree(Callback onCompleted, bool dontInstantiateNew) {
  RecyclableObject* taken = nullptr;
  for (auto& entry : _objectList) {
    if (entry && entry->IsAvailabe()) {
      taken = entry.get();
      break;
    }
  }
  if (!taken && !dontInstantiateNew) {
    // The instantiating routine returns nothing, so growth of the list is the sign that there is
    // an object to take.
    const size_t before = _objectList.size();
    co_await InstantiateNewRecyclableAsync();
    if (_objectList.size() > before) taken = _objectList.back().get();
  }
  if (taken) {
    // Marked as taken before the callback runs, so a callback that asks the pool again is not
    // given the same object.
    taken->SetIsAvailabe(false);
    if (onCompleted) onCompleted(&taken->object());
  } else if (onCompleted) {
    onCompleted(nullptr);
  }
}

// The pool is a by-value coroutine parameter, so the coroutine frame owns a share of it until the
// routine ends.
engine::Routine BundleObjectRecycler::FollowUpHeld(std::shared_ptr<BundleObjectRecycler> pool, int count) {
  co_await pool->InitInstantiateFollowUp(count);
}

engine::Routine BundleObjectRecycler::GetNextFreeHeld(std::shared_ptr<BundleObjectRecycler> pool, Callback onCompleted,
                                                      bool dontInstantiateNew) {
  co_await pool->GetNextFree(std::move(onCompleted), dontInstantiateNew);
}

// The object stays under its current parent; FreeAllObjects is what moves strays back.
void BundleObjectRecycler::FreeObject(engine::SceneObject* objectToFree) {
  if (!objectToFree) return;
  if (auto* marker = objectToFree->GetComponent<RecyclableObject>()) {
    marker->SetIsAvailabe(true);
    return;
  }
  engine::Log::Error("Try to free [" + objectToFree->name() + "] that is not recyclable.");
}

void BundleObjectRecycler::FreeAllObjects() {
  for (auto& entry : _objectList) {
    RecyclableObject* marker = entry.get();
    if (!marker) {
      engine::Log::Warning("An object from recycler [" + (_parentObject ? _parentObject->name() : std::string()) +
                           "] is already destroyed.");
      continue;
    }
    engine::SceneObject& object = marker->object();
    if (_parentObject && object.parent() != _parentObject.get()) object.transform().SetParent(&_parentObject->transform(), true);
    marker->SetIsAvailabe(true);
  }
}

// Template, parent and _destroyed stay as they are, so the pool can be filled again, unlike after
// DestroyAllObjects.
void BundleObjectRecycler::ClearAll() {
  for (auto& entry : _objectList)
    if (entry) engine::Object::Destroy(&entry->object());
  _objectList.clear();
}

void BundleObjectRecycler::DestroyAllObjects() {
  for (auto& entry : _objectList)
    if (entry) engine::Object::Destroy(&entry->object());
  // The parent given to InitAsync goes as well, so a caller must not pass an object it still needs
  // after this.
  if (_parentObject) engine::Object::Destroy(_parentObject.get());
  _objectList.clear();
  _destroyed = true;
}

void BundleObjectRecycler::DestroyObject(engine::SceneObject* anObject) {
  if (anObject) engine::Object::Destroy(anObject);
}

}  // namespace orvo::services
