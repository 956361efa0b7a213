#include "engine/ui/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Material.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::material() {
  if (!instance_ || instanceSource_ != sharedMaterial) {
    instance_ = sharedMaterial ? sharedMaterial->Clone() : Material::Create();
    instanceSource_ = sharedMaterial;
  }
  return instance_;
}

int Renderer::sortingLayerValue() const { return SortingLayers::ValueOf(sortingLayerName); }

namespace {
const SortingGroup* OuterGroup(const SceneObject& o) {
  const SortingGroup* found = nullptr;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* g = p->GetComponent<SortingGroup>(); g && g->enabled()) found = g;
  return found;
}
}  // namespace

int Renderer::effectiveSortingLayer() const {
  const SortingGroup* g = OuterGroup(object());
  return SortingLayers::ValueOf(g ? g->sortingLayerName : sortingLayerName);
}
int Renderer::effectiveSortingOrder() const {
  const SortingGroup* g = OuterGroup(object());
  return g ? g->sortingOrder : sortingOrder;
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
