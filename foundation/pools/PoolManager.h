#pragma once
// The scene's pools, one per row set in the scene, served by pool name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/pools/ObjectRecycler.h"

namespace engine {
class Transform;
}

namespace Dox44::Utils {

struct ObjectPoolInfo {
  std::string ID;
  engine::Ref<engine::SceneObject> Template;
  int InitialCapacity = 0;

  static void Describe(engine::StructSchema<ObjectPoolInfo>& s) {
    s.Field("ID", &ObjectPoolInfo::ID);
    s.Field("Template", &ObjectPoolInfo::Template);
    s.Field("InitialCapacity", &ObjectPoolInfo::InitialCapacity);
  }
};

class PoolManager : public BehaviourSingleton<PoolManager> {
 public:
  std::vector<ObjectPoolInfo> _poolInfos;
  const std::vector<ObjectPoolInfo>& PoolInfos() const { return _poolInfos; }

  void HandleAwake() override { InitPool(); }
  void OnDisable() override;

  void InitPool();
  engine::SceneObject* CreateObject(const std::string& id);
  // Gives the object back after `duration` scaled seconds, unless the manager is disabled first.
  engine::SceneObject* CreateObject(const std::string& id, float duration);
  void FreeObject(const std::string& id, engine::SceneObject* obj);
  void FreeAllOfID(const std::string& id);
  void FreeAll();
  engine::Transform* GetRootTransform(const std::string& id) const;

 private:
  std::map<std::string, std::unique_ptr<ObjectRecycler>> _pools;
  std::map<std::string, engine::Ref<engine::Transform>> _idToParentTransform;
};

}  // namespace Dox44::Utils
