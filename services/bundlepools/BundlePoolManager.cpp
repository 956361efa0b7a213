/*
 * Lends pooled objects by template address, building an address's pool at the first request for
 * it. The map _pools is the shared state that requests coordinate through: Create looks an address
 * up, builds or waits as its entry demands, and then lets the recycler pick an object. The timed
 * overloads wrap that routine and start a second one on the manager, which returns the object
 * through Free.
 */
#include "services/bundlepools/BundlePoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/runtime/Yielders.h"

namespace orvo::services {

void BundlePoolManager::HandleAwake() { _pools.clear(); }

BundleObjectRecycler* BundlePoolManager::PoolOf(const std::string& path) const {
  auto found = _pools.find(path);
  return found == _pools.end() ? nullptr : found->second.get();
}

engine::Routine BundlePoolManager::Create(std::string path, Callback onCompleted) {
  engine::Ref<BundlePoolManager> self(this);
  // Only a request that finds no key builds. One that comes during the build finds the key and
  // goes straight to the loop below.
  if (!_pools.contains(path)) co_await InitTargetObj(path, Capacity);
  // The entry is looked up afresh on each pass because it can change during a wait. If A and B ask
  // for the same new address, A builds while B loops here until the entry is filled or erased.
  while (self) {
    auto found = self->_pools.find(path);
    if (found == self->_pools.end()) {
      // The pool's template could not be loaded (logged by the builder): nothing to hand out.
      if (onCompleted) onCompleted(nullptr);
      co_return;
    }
    if (found->second) {
      // Started on the manager and not awaited, so the end of Create does not mean that
      // onCompleted has run.
      self->StartRoutine(BundleObjectRecycler::GetNextFreeHeld(found->second, std::move(onCompleted), false));
      co_return;
    }
    co_await Dox44::Utils::Yielders::EndOfFrame();  // another request is building this pool
  }
}

engine::Routine BundlePoolManager::InitTargetObj(std::string path, int capacity) {
  if (_pools.contains(path)) co_return;
  engine::Ref<BundlePoolManager> self(this);
  engine::Ref<engine::SceneObject> container(engine::SceneObject::Create(path, &object()));
  auto pool = std::make_shared<BundleObjectRecycler>();
  // The placeholder must be in the map before the first wait. Without it, a request arriving
  // during the load would pass the contains test and build a second pool.
  _pools[path] = nullptr;
  co_await pool->InitAsync(path, capacity, container.get());
  if (!self) co_return;
  // Erasing the key is what releases the waiting requests: they find it missing and answer null. A
  // later request then starts a new build.
  if (!pool->IsTemplateLoaded()) {
    engine::Log::Error("pool of " + path + " is not made: its template cannot be loaded");
    if (container) engine::Object::Destroy(container.get());
    self->_pools.erase(path);
    co_return;
  }
  // Asks for one object less than the capacity, 2 for a Capacity of 3. It is not awaited, so the
  // pool can be used before it is full.
  self->StartRoutine(BundleObjectRecycler::FollowUpHeld(pool, capacity - 1));
  self->_pools[path] = pool;
}

void BundlePoolManager::Create(const std::string& id, float duration, Callback onCreate) {
  engine::Ref<BundlePoolManager> self(this);
  StartRoutine(Create(id, [self, id, duration, onCreate = std::move(onCreate)](engine::SceneObject* made) {
    if (onCreate) onCreate(made);
    // The time starts after onCreate has returned, and no timer starts for a null object.
    if (made && self) self->StartRoutine(self->FreeObjectWaitForTime(id, engine::Ref<engine::SceneObject>(made), duration));
  }));
}

void BundlePoolManager::Create(const std::string& id, float duration, Callback onCreate, float delay, Callback onDelay) {
  engine::Ref<BundlePoolManager> self(this);
  StartRoutine(Create(id, [self, id, duration, delay, onCreate = std::move(onCreate),
                           onDelay = std::move(onDelay)](engine::SceneObject* made) {
    // Unlike the overload without a delay, this one drops a failed request without calling either
    // callback.
    if (!made || !self) return;
    self->StartRoutine(
        self->DelayFreeObjectWaitForTime(id, engine::Ref<engine::SceneObject>(made), duration, delay, onCreate, onDelay));
  }));
}

engine::Routine BundlePoolManager::FreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> object,
                                                         float duration) {
  co_await engine::Seconds(duration);
  Free(id, object.get());
}

// The two waits add up: with a delay of 1 and a duration of 2, the object goes back about 3
// seconds after onCreate. It is held by Ref, and Free ignores a null target.
engine::Routine BundlePoolManager::DelayFreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> object,
                                                              float duration, float delay, Callback onCreate,
                                                              Callback onDelay) {
  if (onCreate) onCreate(object.get());
  co_await Dox44::Utils::Yielders::Get(delay);
  if (onDelay) onDelay(object.get());
  co_await Dox44::Utils::Yielders::Get(duration);
  Free(id, object.get());
}

void BundlePoolManager::Free(const std::string& path, engine::SceneObject* target) {
  BundleObjectRecycler* pool = PoolOf(path);
  if (!pool || !target) return;
  // A user may have moved the object under another parent, so it returns to the pool's container
  // before it is marked free.
  if (engine::SceneObject* container = pool->GetParent()) target->transform().SetParent(&container->transform(), true);
  pool->FreeObject(target);
}

bool BundlePoolManager::Contain(const std::string& path) const { return _pools.contains(path); }

bool BundlePoolManager::IsUseless(const std::string& path) const {
  BundleObjectRecycler* pool = PoolOf(path);
  if (!pool) return false;
  // Null entries in the list are skipped and do not count as taken.
  for (auto& entry : pool->GetObjectList())
    if (entry && !entry->IsAvailabe()) return false;
  return true;
}

void BundlePoolManager::DestroyObj(const std::string& path) {
  auto found = _pools.find(path);
  // A pool still being built is left to its builder.
  if (found == _pools.end() || !found->second) return;
  found->second->DestroyAllObjects();
  _pools.erase(found);
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::BundlePoolManager, "BundlePoolManager") { t.Base<engine::Behaviour>(); }
