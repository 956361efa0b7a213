#pragma once
// Pools of package-template objects made on first request, one per template address, each filled to
// Capacity objects over the following frames. A request for an address whose pool another request is
// still building waits for that pool rather than building a second one.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/pools/BundleObjectRecycler.h"

namespace orvo::services {

class BundlePoolManager : public Dox44::Utils::BehaviourSingleton<BundlePoolManager> {
 public:
  static constexpr int Capacity = 3;
  using Callback = std::function<void(engine::SceneObject*)>;

  void HandleAwake() override;

  // Run by the caller on its own component: hands one object of the address's pool to `onCompleted`
  // (null when the template cannot be loaded).
  engine::Routine Create(std::string path, Callback onCompleted);
  // Calls `onCreate` when the object arrives (also with null) and gives it back after `duration` s.
  void Create(const std::string& id, float duration, Callback onCreate);
  // For an object: `onCreate` at once, `onDelay` after `delay` s, given back `duration` s after that.
  void Create(const std::string& id, float duration, Callback onCreate, float delay, Callback onDelay);

  void Free(const std::string& path, engine::SceneObject* target);
  bool Contain(const std::string& path) const;
  // True when the address's pool has no object taken; false for an address without a ready pool.
  bool IsUseless(const std::string& path) const;
  void DestroyObj(const std::string& path);

  // The ready pool of an address, null while it is built or when there is none.
  BundleObjectRecycler* PoolOf(const std::string& path) const;

 private:
  engine::Routine InitTargetObj(std::string path, int capacity);
  engine::Routine FreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> object, float duration);
  engine::Routine DelayFreeObjectWaitForTime(std::string id, engine::Ref<engine::SceneObject> object, float duration,
                                             float delay, Callback onCreate, Callback onDelay);

  // A present key with a null value is a pool another routine is still building.
  std::map<std::string, std::shared_ptr<BundleObjectRecycler>> _pools;
};

}  // namespace orvo::services
