/*
 * Plays a fixed shake on a transform and looks up objects by name beside a component. The lookup
 * searches under the parent when there is one, otherwise among the active scene's roots.
 */
#include "subgames/kit/glue/Expand.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"

namespace orvo::kit {

void Expand::DOShakePos(engine::Transform& transform) {
  engine::tween::ShakePosition(transform, 0.5, engine::Vec3(10, 10, 0), 10, 90.0f, false, true);
}

engine::SceneObject* Expand::FindBrother(const engine::Component& component, const std::string& name) {
  engine::SceneObject* self = component.sceneObject();
  if (self == nullptr) return nullptr;
  if (engine::SceneObject* parent = self->parent()) {
    // An empty name is refused only under a parent; among roots it is compared like any other
    // name. Neither search excludes the component's own object.
    if (name.empty()) return nullptr;
    return parent->FindChild(name);
  }
  engine::Scene* scene = engine::Runtime::Current().scenes().activeScene();
  if (scene == nullptr) return nullptr;
  for (engine::SceneObject* root : scene->GetRootGameObjects()) {
    if (root->name() == name) return root;
  }
  return nullptr;
}

}  // namespace orvo::kit
