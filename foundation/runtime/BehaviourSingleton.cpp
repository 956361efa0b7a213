/*
 * Searches the loaded scenes depth first, parents before children, and returns the first component
 * that the caller's pick accepts, or null.
 */
#include "foundation/runtime/BehaviourSingleton.h"

#include "engine/core/Scene.h"

namespace Dox44::Utils::detail {

namespace {
engine::Component* Search(engine::SceneObject& o, const std::function<engine::Component*(engine::SceneObject&)>& pick) {
  // Returning here prunes the whole branch: children of an inactive object are not active in the
  // hierarchy either.
  if (!o.activeInHierarchy() || o.IsDestroyPending()) return nullptr;
  if (auto* c = pick(o)) return c;
  for (auto* child : o.children())
    if (auto* c = Search(*child, pick)) return c;
  return nullptr;
}
}  // namespace

engine::Component* FindActiveComponent(const std::function<engine::Component*(engine::SceneObject&)>& pick) {
  for (auto* scene : engine::Runtime::Current().scenes().LoadedScenes())
    for (auto* root : scene->GetRootGameObjects())
      if (auto* c = Search(*root, pick)) return c;
  return nullptr;
}

}  // namespace Dox44::Utils::detail
