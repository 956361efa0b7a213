/*
 * Turns queries phrased in components into queries on the current runtime's 2D world, and turns
 * the answers back. A call first looks up the physics system; without one it logs a warning and
 * returns an empty or default result. World hits carry user data, which the system maps to a live
 * component, and hits that map to none are dropped. Overlap queries for a single collider and ray
 * intersections pick their winner through TopMost, which ranks by draw order, using a sorting
 * provider shared by the whole process.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/DrawOrder.h"

namespace engine::physics {

namespace {

// Long enough for any scene (pixel-sized canvases included) and finite for Box2D.
constexpr float kLongestQuery = 1.0e6f;

// The function-local static is built on first use, so a provider can be installed at any point of
// start-up. It is empty until one is set, and SortingOf then falls back to zero keys.
Physics2D::SortingKeyFn& SortingProvider() {
  static Physics2D::SortingKeyFn provider;
  return provider;
}

// `what` completes the warning: "Raycast" logs "Physics2D.Raycast: no runtime is running". Callers
// must test the result for null.
Physics2DSystem* System(const char* what) {
  Physics2DSystem* s = Physics2DSystem::Current();
  if (!s) Log::Warning(std::string("Physics2D.") + what + ": no runtime is running");
  return s;
}

// The default distance is infinity, which becomes 1.0e6, as does NaN. A distance of 50 stays 50
// and 5.0e6 is cut to 1.0e6; a finite negative value passes through unchanged.
float Finite(float distance) { return std::isfinite(distance) ? std::min(distance, kLongestQuery) : kLongestQuery; }

QueryFilter Filter(uint32_t layerMask) {
  QueryFilter f;
  f.layerMask = layerMask;
  return f;
}

// The early return leaves the hit empty, so callers can filter with its bool conversion. The
// collider has to be resolved first because the rigidbody is read from it.
RaycastHit2D ToHit(const Physics2DSystem& s, const RaycastHit& h) {
  RaycastHit2D out;
  out.collider = s.ColliderFor(h.userData);
  if (!out.collider) return {};
  out.rigidbody = out.collider->attachedRigidbody();
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  out.fraction = h.fraction;
  return out;
}

RaycastHit2D ToHit(const Physics2DSystem& s, const std::optional<RaycastHit>& h) {
  return h ? ToHit(s, *h) : RaycastHit2D{};
}

// The result can be shorter than `hits`, since colliders without a live component are skipped; the
// order of the rest is kept.
std::vector<Collider2D*> ToColliders(const Physics2DSystem& s, const std::vector<OverlapHit>& hits) {
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (const OverlapHit& h : hits)
    if (Collider2D* c = s.ColliderFor(h.userData)) out.push_back(c);
  return out;
}

// Both a missing provider and a provider that has no key for this object give layer 0 and order 0.
SortingKey2D SortingOf(const SceneObject& o) {
  if (const auto& provider = SortingProvider()) {
    if (auto key = provider(o)) return *key;
  }
  return {};
}

}  // namespace

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

Vec2 Physics2D::gravity() {
  auto* s = System("gravity");
  return s ? s->world().Gravity() : Vec2{0.0f, -9.81f};
}

void Physics2D::SetGravity(Vec2 gravity) {
  if (auto* s = System("SetGravity")) s->world().SetGravity(gravity);
}

bool Physics2D::queriesHitTriggers() {
  auto* s = System("queriesHitTriggers");
  return s ? s->world().QueriesHitTriggers() : true;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  if (auto* s = System("SetQueriesHitTriggers")) s->world().SetQueriesHitTriggers(hit);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (auto* s = System("IgnoreLayerCollision")) s->world().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  auto* s = System("GetIgnoreLayerCollision");
  return s && s->world().GetIgnoreLayerCollision(layerA, layerB);
}

// Returns the first hit in the world's order that maps to a component, so it is the nearest only
// as long as the world lists hits from near to far.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  auto* s = System("Raycast");
  if (!s) return {};
  // The nearest hit can belong to a collider that has no component (made on the world directly);
  // those are passed over.
  for (const RaycastHit& h : s->world().RaycastAll(origin, direction, Finite(distance), Filter(layerMask))) {
    if (RaycastHit2D hit = ToHit(*s, h)) return hit;
  }
  return {};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  auto* s = System("RaycastAll");
  if (!s) return out;
  for (const RaycastHit& h : s->world().RaycastAll(origin, direction, Finite(distance), Filter(layerMask))) {
    if (RaycastHit2D hit = ToHit(*s, h)) out.push_back(hit);
  }
  // A stable sort keeps the world's order among equal distances: 2, 1, 2 becomes 1 followed by the
  // two 2s in the order they came.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return out;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  auto* s = System("OverlapPointAll");
  return s ? ToColliders(*s, s->world().OverlapPointAll(point, Filter(layerMask))) : std::vector<Collider2D*>{};
}

// All colliders at the point are gathered first, because the one on top is known only after
// comparing them.
Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) { return TopMost(OverlapPointAll(point, layerMask)); }

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  auto* s = System("OverlapCircleAll");
  return s ? ToColliders(*s, s->world().OverlapCircleAll(center, radius, Filter(layerMask)))
           : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  return TopMost(OverlapCircleAll(center, radius, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask) {
  auto* s = System("OverlapBoxAll");
  return s ? ToColliders(*s, s->world().OverlapBoxAll(center, size, angleDegrees, Filter(layerMask)))
           : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask) {
  return TopMost(OverlapBoxAll(center, size, angleDegrees, layerMask));
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                uint32_t layerMask) {
  auto* s = System("BoxCast");
  return s ? ToHit(*s, s->world().BoxCast(origin, size, angleDegrees, direction, Finite(distance), Filter(layerMask)))
           : RaycastHit2D{};
}

// The hits keep the order of the world's list and are not sorted here, so the nearest-first order
// comes from the world.
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                                float distance, uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  auto* s = System("BoxCastAll");
  if (!s) return out;
  for (const RaycastHit& h :
       s->world().BoxCastAll(origin, size, angleDegrees, direction, Finite(distance), Filter(layerMask))) {
    if (RaycastHit2D hit = ToHit(*s, h)) out.push_back(hit);
  }
  return out;
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
  auto* s = System("CircleCast");
  return s ? ToHit(*s, s->world().CircleCast(origin, radius, direction, Finite(distance), Filter(layerMask)))
           : RaycastHit2D{};
}

// Works in two queries: the first gives the crossing point and its distance, the second collects
// the colliders at that point with the same layer mask. The collider returned can therefore differ
// from the one the first query met.
RaycastHit2D Physics2D::GetRayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t layerMask) {
  auto* s = System("GetRayIntersection");
  if (!s) return {};
  // The world finds where the ray crosses the plane; the top-most collider there is picked here with
  // the full draw order.
  const auto crossing = s->world().GetRayIntersection(origin, direction, Finite(distance), Filter(layerMask));
  if (!crossing) return {};
  Collider2D* top = TopMost(ToColliders(*s, s->world().OverlapPointAll(crossing->point, Filter(layerMask))));
  // Null here means that no collider at the crossing has a live component.
  if (!top) return {};
  // Normal and fraction keep their zero defaults, as only the crossing point and distance are
  // known.
  RaycastHit2D hit;
  hit.collider = top;
  hit.rigidbody = top->attachedRigidbody();
  hit.point = crossing->point;
  hit.distance = crossing->distance;
  return hit;
}

// Replaces the provider for the whole process; an empty function brings back zero keys, leaving
// hierarchy order to decide.
void Physics2D::SetSortingKeyProvider(SortingKeyFn provider) { SortingProvider() = std::move(provider); }

bool Physics2D::DrawnOver(const SceneObject& a, const SceneObject& b) {
  // The renderers' draw order, with no camera: sorting layer, order, then hierarchy.
  auto key = [](const SceneObject& o) {
    const SortingKey2D k = SortingOf(o);
    ui::DrawOrderKey d;
    d.sortingLayer = k.sortingLayer;
    d.sortingOrder = k.sortingOrder;
    // The key points at the caller's object, so it must not outlive this comparison.
    d.object = &o;
    return d;
  };
  return ui::DrawnOver(key(a), key(b));
}

// A single pass that keeps the best so far. With sorting orders 0, 5, 3 in one layer, the second
// replaces the first and the third does not replace the second.
Collider2D* Physics2D::TopMost(const std::vector<Collider2D*>& colliders) {
  Collider2D* best = nullptr;
  for (Collider2D* c : colliders) {
    if (!c) continue;
    // Colliders on the same object share one draw position, so the earlier in the list stays and
    // no comparison is made.
    if (!best || (&c->object() != &best->object() && DrawnOver(c->object(), best->object()))) best = c;
  }
  return best;
}

}  // namespace engine::physics
