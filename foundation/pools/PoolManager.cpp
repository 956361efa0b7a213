/*
 * Builds a pool for each row that has a template and routes take and free calls to it by ID.
 * InitPool runs from HandleAwake and fills two maps with the same keys, one for the pools and one
 * for their containers. An unknown ID yields null or does nothing, without a log.
 */
#include "foundation/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/runtime/Yielders.h"

namespace Dox44::Utils {

// When two rows share an ID, the later one takes both map entries.
void PoolManager::InitPool() {
  _pools.clear();
  _idToParentTransform.clear();
  for (const auto& info : _poolInfos) {
    if (!info.Template) {
      engine::Log::Warning("pool info template :" + info.ID + " is null!");
      continue;
    }
    auto* container = engine::SceneObject::Create(info.ID, sceneObject());
    _pools[info.ID] = std::make_unique<ObjectRecycler>(info.Template.get(), info.InitialCapacity, container);
    _idToParentTransform[info.ID] = &container->transform();
  }
}

engine::SceneObject* PoolManager::CreateObject(const std::string& id) {
  auto it = _pools.find(id);
  return it == _pools.end() ? nullptr : it->second->GetNextFree(false);
}

engine::SceneObject* PoolManager::CreateObject(const std::string& id, float duration) {
  auto* obj = CreateObject(id);
  if (!obj) return nullptr;
  engine::Ref<engine::SceneObject> held = obj;
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine frame, while captures would vanish with the temporary lambda after this statement.
  StartRoutine([](PoolManager* self, std::string poolId, engine::Ref<engine::SceneObject> target,
                  float seconds) -> engine::Routine {
    co_await Yielders::Get(seconds);
    self->FreeObject(poolId, target.get());
  }(this, id, held, duration));
  return obj;
}

// Pending timed returns end here, so objects lent for a duration stay taken until something else
// frees them.
void PoolManager::OnDisable() { StopAllRoutines(); }

void PoolManager::FreeObject(const std::string& id, engine::SceneObject* obj) {
  if (auto it = _pools.find(id); it != _pools.end()) it->second->FreeObject(obj);
}

void PoolManager::FreeAllOfID(const std::string& id) {
  if (auto it = _pools.find(id); it != _pools.end()) it->second->FreeAllObjects();
}

void PoolManager::FreeAll() {
  for (auto& [id, pool] : _pools) pool->FreeAllObjects();
}

engine::Transform* PoolManager::GetRootTransform(const std::string& id) const {
  auto it = _idToParentTransform.find(id);
  return it == _idToParentTransform.end() ? nullptr : it->second.get();
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::PoolManager, "Dox44.Utils.PoolManager") {
  t.Base<engine::Behaviour>();
  t.Field("_poolInfos", &Dox44::Utils::PoolManager::_poolInfos);
}
