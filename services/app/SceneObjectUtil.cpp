/*
 * Walks a transform's children to destroy them, to call back for them, or to set a layer on a
 * whole subtree. The layer walk works in one static list shared by its calls, so it must not be
 * entered again while it runs.
 */
#include "services/app/SceneObjectUtil.h"

namespace orvo::services {

std::vector<engine::Transform*>& SceneObjectUtil::CachedTransforms() {
  static std::vector<engine::Transform*> cached;
  return cached;
}

void SceneObjectUtil::DestroyAllChildren(engine::Transform& transform, bool immediately) {
  // The index is tested before it is lowered, so the body sees childCount - 1 down to 0. Going
  // backwards keeps the remaining indices valid when a child leaves the list at once.
  for (size_t i = transform.childCount(); i-- > 0;) {
    engine::Transform* child = transform.GetChild(i);
    if (!child) continue;
    if (immediately) {
      engine::Object::DestroyImmediate(&child->object());
    } else {
      engine::Object::Destroy(&child->object());
    }
  }
}

void SceneObjectUtil::ForeachChild(engine::Transform& transform,
                                   const std::function<void(int, engine::Transform&)>& callback) {
  for (size_t i = 0; i < transform.childCount(); ++i) {
    if (engine::Transform* child = transform.GetChild(i)) callback(static_cast<int>(i), *child);
  }
}

void SceneObjectUtil::SetLayerRecursively(engine::SceneObject& object, int layer) {
  auto& cached = CachedTransforms();
  cached.clear();
  cached.push_back(&object.transform());
  // The list is queue and result in one and grows during the loop, hence an index: push_back can
  // invalidate iterators. For A with children B and C, and D under B, the order is A, B, C, D.
  for (size_t i = 0; i < cached.size(); ++i) {
    engine::Transform* t = cached[i];
    for (size_t c = 0; c < t->childCount(); ++c)
      if (engine::Transform* child = t->GetChild(c)) cached.push_back(child);
  }
  for (engine::Transform* t : cached) t->object().SetLayer(layer);
  // Leaves no pointers behind to transforms that may be destroyed before the next call.
  cached.clear();
}

}  // namespace orvo::services
