/*
 * Gives a drawable UI element its rect transform, its canvas and its vertex stream, and registers
 * it with the current UISystem on enabling. A mesh is built in two stages: the element fills the
 * stream, then the enabled mesh modifiers on the same object rewrite it in component order. The
 * rect transform and canvas lookups are cached and checked for staleness on each call.
 */
#include "engine/ui/Graphic.h"

#include <typeinfo>

#include "engine/core/PerTypeMemo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Graphic::Graphic() = default;
Graphic::~Graphic() {
  // Goes through the stored registry_ because UISystem::Current() may be another system, or none,
  // by now.
  if (registry_) registry_->UnregisterGraphic(this);
}

RectTransform& Graphic::rectTransform() const {
  // Cached: raycasts ask for it for every graphic.
  Transform* t = &transform();
  if (rect_ && static_cast<Transform*>(rect_) == t) return *rect_;
  rect_ = dynamic_cast<RectTransform*>(t);
  // Added on demand, so the returned reference always has an object behind it.
  if (!rect_) rect_ = object().AddComponent<RectTransform>();
  return *rect_;
}

Canvas* Graphic::canvas() const {
  // Both counters go into one key, and the large factor keeps small changes in them from
  // cancelling out. While the key stands, the cached result is reused, even when it is null.
  const uint64_t key = RectTransform::layoutEpoch() * 1000003u + Canvas::structureVersion();
  if (key != canvasKey_) {
    canvas_ = GetComponentInParent<Canvas>();
    // A disabled canvas is passed over and the search resumes from its object's parent, ending
    // with null at the root.
    while (canvas_ && !canvas_->enabled()) {
      SceneObject* p = canvas_->object().parent();
      canvas_ = p ? p->GetComponentInParent<Canvas>() : nullptr;
    }
    canvasKey_ = key;
  }
  return canvas_;
}

std::vector<UIVertex> Graphic::BuildMesh() {
  std::vector<UIVertex> stream;
  BuildMesh(stream);
  return stream;
}

bool Graphic::HasMeshModifiers() const {
  // Whether a component type modifies meshes, worked out once per type (casts across libraries are slow).
  static PerTypeMemo<bool> modifies;
  bool anyModifier = false;
  for (const auto& c : object().components()) {
    // typeid of the dereferenced pointer gives the concrete class, so each class gets its own memo
    // entry.
    Component* comp = c.get();
    anyModifier = modifies.Get(typeid(*comp), [comp] { return dynamic_cast<IMeshModifier*>(comp) != nullptr; }) ||
                  anyModifier;
  }
  return anyModifier;
}

void Graphic::BuildMesh(std::vector<UIVertex>& stream) {
  stream.clear();
  OnPopulateMesh(stream);
  if (!HasMeshModifiers()) return;
  // A modifier may add or remove components; walk a snapshot.
  std::vector<Component*> parts;
  for (const auto& c : object().components()) parts.push_back(c.get());
  for (Component* c : parts) {
    auto* modifier = dynamic_cast<IMeshModifier*>(c);
    // Checked at each step rather than when the snapshot is taken, because an earlier modifier may
    // have disabled or destroyed this one.
    if (!modifier || c->IsDestroyPending()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
    modifier->ModifyMesh(stream);
  }
}

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

// Called for its side effect: the object gets its RectTransform now if it has none.
void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() {
  if (UISystem* s = UISystem::Current()) s->RegisterGraphic(this);
}

void Graphic::OnDisable() {
  if (registry_) registry_->UnregisterGraphic(this);
}

ENGINE_REGISTER_TYPE(Graphic, "Graphic") {
  t.Base<Behaviour>();
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
  t.Field("raycastPadding", &Graphic::raycastPadding);
  t.Field("material", &Graphic::material);
}

}  // namespace engine::ui
