#pragma once
// A pool of scene objects instantiated from one template of the default package. Loading and
// instantiating are asynchronous, so the pool is filled by routines that the caller runs on its own
// component, and a taken object is handed to a callback. Every object carries a RecyclableObject:
// available means free and switched off, taken means switched on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/pools/RecyclableObject.h"

namespace orvo::services {

class BundleObjectRecycler {
 public:
  static constexpr int WaitInitFrame = 3;
  using Callback = std::function<void(engine::SceneObject*)>;

  // Loads the template and makes the first object under `parentObject`.
  engine::Routine InitAsync(std::string templatePath, int initialCapacity, engine::SceneObject* parentObject);
  // Makes `count` more objects, one at least every three frames.
  engine::Routine InitInstantiateFollowUp(int count);
  // The first free object (or a new one unless `dontInstantiateNew`), taken; null when there is none.
  engine::Routine GetNextFree(Callback onCompleted, bool dontInstantiateNew);
  engine::Routine InstantiateNewRecyclableAsync();

  void FreeObject(engine::SceneObject* objectToFree);
  void FreeAllObjects();
  void ClearAll();
  void DestroyAllObjects();
  void DestroyObject(engine::SceneObject* anObject);

  std::vector<engine::Ref<Dox44::Utils::RecyclableObject>>& GetObjectList() { return _objectList; }
  engine::SceneObject* GetParent() const { return _parentObject.get(); }
  // False when the template could not be loaded (the pool then hands out null).
  bool IsTemplateLoaded() const;

  // The same routines holding the pool alive while they run, for routines started on a component
  // that may outlive the pool's owner's reference to it.
  static engine::Routine FollowUpHeld(std::shared_ptr<BundleObjectRecycler> pool, int count);
  static engine::Routine GetNextFreeHeld(std::shared_ptr<BundleObjectRecycler> pool, Callback onCompleted,
                                         bool dontInstantiateNew);

 private:
  std::vector<engine::Ref<Dox44::Utils::RecyclableObject>> _objectList;
  std::shared_ptr<engine::assets::AssetHandle> _objectHandle;
  engine::Ref<engine::SceneObject> _parentObject;
  std::string _templatePath;
  bool _destroyed = false;  // after DestroyAllObjects: filling stops, late instances are thrown away
};

}  // namespace orvo::services
