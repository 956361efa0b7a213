#pragma once
// Named pools of package-template objects built from rows set on the scene object, all at once by
// InitPoolAsync (one row after the other), before any other operation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/pools/BundleObjectRecycler.h"

namespace engine {
class Transform;
}

namespace orvo::services {

struct BundleObjectPoolInfo {
  std::string ID;
  std::string TemplatePath;
  int InitialCapacity = 0;

  static void Describe(engine::StructSchema<BundleObjectPoolInfo>& s) {
    s.Field("ID", &BundleObjectPoolInfo::ID);
    s.Field("TemplatePath", &BundleObjectPoolInfo::TemplatePath);
    s.Field("InitialCapacity", &BundleObjectPoolInfo::InitialCapacity);
  }
};

class EnterReadyPoolManager : public Dox44::Utils::BehaviourSingleton<EnterReadyPoolManager> {
 public:
  using Callback = std::function<void(engine::SceneObject*)>;

  std::vector<BundleObjectPoolInfo> _poolInfos;
  const std::vector<BundleObjectPoolInfo>& PoolInfos() const { return _poolInfos; }

  void HandleAwake() override {}

  engine::Routine InitPoolAsync();
  // Throws for an id without a pool (a programming error).
  void CreateObject(const std::string& id, Callback onCreate);
  void CreateObject(const std::string& id, float duration, Callback onCreate);
  void FreeObject(const std::string& id, engine::SceneObject* sceneObject);
  void FreeAllOfID(const std::string& id);
  void FreeAll();
  engine::Transform* GetRootTransform(const std::string& id) const;
  engine::Routine FreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> sceneObject, float duration);

  BundleObjectRecycler* PoolOf(const std::string& id) const;

 private:
  std::unique_ptr<std::map<std::string, std::shared_ptr<BundleObjectRecycler>>> _pools;
  std::unique_ptr<std::map<std::string, engine::Ref<engine::SceneObject>>> _idToParentTransform;
};

}  // namespace orvo::services
