#include "engine/physics/RendererSortingKey.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SortingLayers.h"

namespace engine::physics {

namespace {

// Same rule as the renderers: the outermost enabled group sorts the whole subtree.
const ui::SortingGroup* OutermostGroup(const SceneObject& object) {
  const ui::SortingGroup* found = nullptr;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<ui::SortingGroup>(); g && g->enabled()) found = g;
  return found;
}

}  // namespace

std::optional<SortingKey2D> RendererSortingKey(const SceneObject& object) {
  // Walked in place: queries call this for every pair they compare.
  for (const auto& c : object.components()) {
    const auto* r = dynamic_cast<const ui::Renderer*>(c.get());
    if (r && r->enabled() && !c->IsDestroyPending())
      return SortingKey2D{r->effectiveSortingLayer(), r->effectiveSortingOrder()};
  }
  if (const ui::SortingGroup* g = OutermostGroup(object))
    return SortingKey2D{ui::SortingLayers::ValueOf(g->sortingLayerName), g->sortingOrder};
  return std::nullopt;
}

void InstallRendererSortingKeys() { Physics2D::SetSortingKeyProvider(&RendererSortingKey); }

}  // namespace engine::physics
