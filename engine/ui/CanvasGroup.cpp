/*
 * Answers what the enabled groups on an object and its ancestors add up to: alphas multiply, while
 * a single group that turns a flag off settles the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine::ui {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  // Groups that are disabled or about to be destroyed have no say, not even through
  // ignoreParentGroups.
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto& c : o->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->IsDestroyPending()) continue;
      if (!f(*g)) return;
      // Only noted here, so that the other groups on the same object still count before the walk
      // ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool ok = true;
  // The assignment doubles as the return value: the first false ends the walk.
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

ENGINE_REGISTER_TYPE(CanvasGroup, "CanvasGroup") {
  t.Base<Behaviour>();
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::ui
