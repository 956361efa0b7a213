/*
 * Builds one pool for each usable configured row, then lends objects by row ID and takes them back
 * singly, by ID, all together or after a time. InitPoolAsync has to run first, since it creates
 * the two maps the other calls read: ID to pool and ID to the scene object that holds the pool.
 * For an ID without a pool, CreateObject throws, while the freeing calls do nothing.
 */
#include "services/bundlepools/EnterReadyPoolManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::services {

// Null covers two cases: InitPoolAsync has not started, or the ID has no pool yet.
BundleObjectRecycler* EnterReadyPoolManager::PoolOf(const std::string& id) const {
  if (!_pools) return nullptr;
  auto found = _pools->find(id);
  return found == _pools->end() ? nullptr : found->second.get();
}

engine::Routine EnterReadyPoolManager::InitPoolAsync() {
  engine::Ref<EnterReadyPoolManager> self(this);
  _pools = std::make_unique<std::map<std::string, std::shared_ptr<BundleObjectRecycler>>>();
  _idToParentTransform = std::make_unique<std::map<std::string, engine::Ref<engine::SceneObject>>>();
  // The loop runs over a copy because it waits between rows, and a change to _poolInfos during a
  // wait could invalidate the iteration.
  const std::vector<BundleObjectPoolInfo> rows = _poolInfos;
  for (const BundleObjectPoolInfo& row : rows) {
    // A row without a path is skipped, so CreateObject later throws for its ID.
    if (row.TemplatePath.empty()) {
      engine::Log::Warning("pool info template :" + row.ID + " is null!");
      continue;
    }
    engine::Ref<engine::SceneObject> container(engine::SceneObject::Create(row.ID, &self->object()));
    auto pool = std::make_shared<BundleObjectRecycler>();
    co_await pool->InitAsync(row.TemplatePath, row.InitialCapacity, container.get());
    if (!self) co_return;
    // A repeated ID ends the routine here: the first row's pool stays in use and the rows after
    // the repeat are not built.
    if (self->_pools->contains(row.ID))
      throw std::invalid_argument("An item with the same key has already been added. Key: " + row.ID);
    // The pool enters the map without waiting for this filling, so it can lend objects while later
    // rows still load. A capacity of 5 asks for 4 here.
    self->StartRoutine(BundleObjectRecycler::FollowUpHeld(pool, row.InitialCapacity - 1));
    self->_pools->emplace(row.ID, pool);
    self->_idToParentTransform->emplace(row.ID, container);
  }
}

void EnterReadyPoolManager::CreateObject(const std::string& id, Callback onCreate) {
  std::shared_ptr<BundleObjectRecycler> pool;
  if (_pools)
    if (auto found = _pools->find(id); found != _pools->end()) pool = found->second;
  // Thrown before any routine starts, so the exception reaches the caller directly.
  if (!pool) throw std::out_of_range("Try get no contain key " + id);
  StartRoutine(BundleObjectRecycler::GetNextFreeHeld(pool, std::move(onCreate), false));
}

void EnterReadyPoolManager::CreateObject(const std::string& id, float duration, Callback onCreate) {
  engine::Ref<EnterReadyPoolManager> self(this);
  CreateObject(id, [self, id, duration, onCreate = std::move(onCreate)](engine::SceneObject* made) {
    if (onCreate) onCreate(made);
    // The timer starts only after onCreate has returned, and only for an object that was really
    // made.
    if (made && self) self->StartRoutine(self->FreeObjectWaitForTime(id, engine::Ref<engine::SceneObject>(made), duration));
  });
}

engine::Routine EnterReadyPoolManager::FreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> sceneObject,
                                                             float duration) {
  co_await engine::Seconds(duration);
  FreeObject(id, sceneObject.get());
}

void EnterReadyPoolManager::FreeObject(const std::string& id, engine::SceneObject* sceneObject) {
  if (BundleObjectRecycler* pool = PoolOf(id)) pool->FreeObject(sceneObject);
}

void EnterReadyPoolManager::FreeAllOfID(const std::string& id) {
  if (BundleObjectRecycler* pool = PoolOf(id)) pool->FreeAllObjects();
}

void EnterReadyPoolManager::FreeAll() {
  if (!_pools) return;
  // Pools need no null check here, because InitPoolAsync adds an entry only with a finished pool.
  for (auto& [id, pool] : *_pools) pool->FreeAllObjects();
}

// Null before InitPoolAsync, for an unknown ID and when the container has been destroyed.
engine::Transform* EnterReadyPoolManager::GetRootTransform(const std::string& id) const {
  if (!_idToParentTransform) return nullptr;
  auto found = _idToParentTransform->find(id);
  if (found == _idToParentTransform->end() || !found->second) return nullptr;
  return &found->second->transform();
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::EnterReadyPoolManager, "EnterReadyPoolManager") {
  t.Base<engine::Behaviour>();
  t.Field("_poolInfos", &orvo::services::EnterReadyPoolManager::_poolInfos);
}
