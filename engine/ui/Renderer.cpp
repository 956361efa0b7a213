/*
 * Settles which material a world-space renderer uses and at which layer and order it sorts. The
 * effective getters go through EffectiveSorting, which looks for a sorting group from the
 * renderer's object up to the root. Bounds and mesh matrix get defaults that derived renderers can
 * override.
 */
#include "engine/ui/Renderer.h"

#include <typeinfo>

#include "engine/core/PerTypeMemo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Material.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::material() {
  // Only pointers are compared: assigning another shared material replaces the copy and drops
  // changes made to it, while edits to the same shared material do not. Holding the source also
  // keeps its address from being reused by a new material.
  if (!instance_ || instanceSource_ != sharedMaterial) {
    instance_ = sharedMaterial ? sharedMaterial->Clone() : Material::Create();
    instanceSource_ = sharedMaterial;
  }
  return instance_;
}

int Renderer::sortingLayerValue() const { return SortingLayers::ValueOf(sortingLayerName); }

namespace {
const SortingGroup* OuterGroup(const SceneObject& o) {
  // Asked for every renderer of every frame: whether a type is a sorting group is worked out once.
  static PerTypeMemo<bool> groups;
  const SortingGroup* found = nullptr;
  // The walk goes on to the root and later finds overwrite earlier ones, so the outermost enabled
  // group wins.
  for (const SceneObject* p = &o; p; p = p->parent())
    for (const auto& c : p->components()) {
      Component* comp = c.get();
      // The memo is keyed by the exact type, and a true answer is what makes the static_cast below
      // valid. A group about to be destroyed is passed over, so the next one on the object can
      // count.
      if (!groups.Get(typeid(*comp), [comp] { return dynamic_cast<SortingGroup*>(comp) != nullptr; }) ||
          comp->IsDestroyPending())
        continue;
      // A disabled group is not taken but still ends the search of this object.
      if (auto* g = static_cast<SortingGroup*>(comp); g->enabled()) found = g;
      break;  // the first sorting group of an object is the one that counts
    }
  return found;
}
}  // namespace

void Renderer::EffectiveSorting(int& layer, int& order) const {
  const SortingGroup* g = OuterGroup(object());
  // A group replaces both values; the renderer's own order is not added to it.
  layer = SortingLayers::ValueOf(g ? g->sortingLayerName : sortingLayerName);
  order = g ? g->sortingOrder : sortingOrder;
}
int Renderer::effectiveSortingLayer() const {
  int layer = 0, order = 0;
  EffectiveSorting(layer, order);
  return layer;
}
int Renderer::effectiveSortingOrder() const {
  int layer = 0, order = 0;
  EffectiveSorting(layer, order);
  return order;
}

Mat4 Renderer::meshToWorld() const { return transform().localToWorldMatrix(); }

Bounds Renderer::bounds() const { return {transform().position(), Vec3(0)}; }

ENGINE_REGISTER_TYPE(Renderer, "Renderer") {
  t.Base<Behaviour>();
  t.Field("sortingLayerName", &Renderer::sortingLayerName);
  t.Field("sortingOrder", &Renderer::sortingOrder);
  t.Field("sharedMaterial", &Renderer::sharedMaterial);
}

ENGINE_REGISTER_TYPE(SortingGroup, "SortingGroup") {
  t.Base<Behaviour>();
  t.Field("sortingLayerName", &SortingGroup::sortingLayerName);
  t.Field("sortingOrder", &SortingGroup::sortingOrder);
}

}  // namespace engine::ui
