#pragma once
// One pool of clones of a template that is already loaded. Clones rest switched off under an optional
// container; taking one switches it on.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/pools/RecyclableObject.h"

namespace engine {
class SceneObject;
}

namespace Dox44::Utils {

class ObjectRecycler {
 public:
  using InstantiateAction = std::function<void(engine::SceneObject*)>;

  ObjectRecycler(engine::SceneObject* objectToRecycle, int initialCapacity, engine::SceneObject* parentObject);
  ObjectRecycler(engine::SceneObject* objectToRecycle, int initialCapacity, engine::SceneObject* parentObject,
                 InstantiateAction onInstantiate);

  const InstantiateAction& OnInstantiate() const { return _onInstantiate; }
  void SetOnInstantiate(InstantiateAction action) { _onInstantiate = std::move(action); }

  // A clone with a new marker, placed under the container keeping its local values, available (off).
  RecyclableObject* InstantiateNewRecyclable();
  const std::vector<engine::Ref<RecyclableObject>>& GetObjectList() const { return _objectList; }
  // The first available object in creation order (a new clone when none and allowed), switched on.
  engine::SceneObject* GetNextFree(bool dontInstantiateNew = false);
  // Marks any marked object available where it is; an unmarked one is refused with an error log.
  void FreeObject(engine::SceneObject* obj);
  // Every live object back under the container and available; destroyed ones are skipped with a warning.
  void FreeAllObjects();
  void DestroyAllObjects();
  static void DestroyObject(engine::Object* obj);

 private:
  InstantiateAction _onInstantiate;
  std::vector<engine::Ref<RecyclableObject>> _objectList;
  engine::Ref<engine::SceneObject> _objectToRecycle;
  engine::Ref<engine::SceneObject> _parentObject;
  bool _hasParent = false;
};

}  // namespace Dox44::Utils
