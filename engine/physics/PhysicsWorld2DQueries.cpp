// Queries: rays, overlaps, shape casts and camera rays against the world's colliders.
#include <box2d/b2_distance.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld2DImpl.h"

namespace engine::physics {

namespace {

// Distances of shape casts closer than this are one distance (world units).
constexpr float kCastTie = 1e-4f;

// The box of an overlap or a cast: `size` across, turned about its centre.
b2PolygonShape QueryBox(Vec2 center, Vec2 size, float angleDegrees) {
  b2PolygonShape box;
  // SetAsBox takes half extents, so a size of 2 by 4 is passed as 1 and 2. Centre and angle go
  // into the vertices, leaving the shape in world coordinates; that is why the queries pair it
  // with an identity transform.
  box.SetAsBox(0.5f * size.x, 0.5f * size.y, detail::ToB2(center), angleDegrees * kDeg2Rad);
  return box;
}

}  // namespace

using detail::FromB2;
using detail::kMaxQueryDistance;
using detail::QueryAdapter;
using detail::RayAdapter;
using detail::ToB2;

bool PhysicsWorld2D::Impl::Accepts(const ColliderRec& c, const QueryFilter& filter) const {
  // Each bit of the mask admits one layer: a mask of binary 101 lets layers 0 and 2 through. The
  // layer must be smaller than the mask's width in bits for the shift to be defined.
  if (!((filter.layerMask >> c.def.layer) & 1u)) return false;
  // hitTriggers has three states: negative follows the world's own setting, 0 leaves triggers out
  // and a positive value includes them.
  const bool triggers = filter.hitTriggers < 0 ? queriesHitTriggers : filter.hitTriggers > 0;
  return triggers || !c.def.isTrigger;
}

OverlapHit PhysicsWorld2D::Impl::HitFor(ColliderId id, const ColliderRec& c) const {
  return OverlapHit{id, c.def.userData, c.body};
}

// Collects the colliders whose fixtures pass the test. The broad phase first supplies fixtures
// whose boxes meet the given one, then the filter and the exact test decide. Hits come back in
// creation order, since the order in which the Box2D tree reports them is arbitrary; Top relies on
// this.
template <class Test>
std::vector<OverlapHit> PhysicsWorld2D::Impl::Overlap(const b2AABB& box, const QueryFilter& filter,
                                                      Test&& test) {
  std::vector<std::pair<uint64_t, OverlapHit>> found;
  auto visit = [&](b2Fixture* fixture) {
    const ColliderId id = ColliderOf(fixture);
    const ColliderRec* c = colliders.Get(id);
    // Returning true keeps the Box2D query going; false would end it before the remaining fixtures
    // were seen.
    if (!c || !Accepts(*c, filter)) return true;
    // A collider can own several fixtures, and one fixture can be reported once per child, so a
    // collider already found is skipped. One whose earlier fixture failed the test is not in the
    // list and gets another chance.
    for (const auto& f : found) {
      if (f.second.collider == id) return true;
    }
    if (test(fixture)) found.emplace_back(c->serial, HitFor(id, *c));
    return true;
  };
  QueryAdapter<decltype(visit)> adapter(visit);
  world.QueryAABB(&adapter, box);
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<OverlapHit> hits;
  hits.reserve(found.size());
  for (auto& f : found) hits.push_back(f.second);
  return hits;
}

// Tests a shape that is already in world coordinates, hence the identity transform. Only child 0
// of the query shape is looked at, so it must be a shape with a single child, such as a circle or
// a polygon.
std::vector<OverlapHit> PhysicsWorld2D::Impl::OverlapShape(const b2Shape& shape, const QueryFilter& filter) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  return Overlap(box, filter, [&](b2Fixture* fixture) {
    // A Box2D chain has one child per edge, so the children are tried in turn until one overlaps.
    for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(&shape, 0, fixture->GetShape(), child, identity,
                        fixture->GetBody()->GetTransform())) {
        return true;
      }
    }
    return false;
  });
}

// Picks the single hit drawn on top. It expects the hits in creation order, as Overlap returns
// them, for ties to go to the newer one. With keys 1, 3, 3, 2 the third hit wins: it is not less
// than the second, and the fourth is less than it.
std::optional<OverlapHit> PhysicsWorld2D::Impl::Top(const std::vector<OverlapHit>& hits,
                                                    const DrawOrderFn& drawOrder) const {
  if (hits.empty()) return std::nullopt;
  if (!drawOrder) return hits.back();  // sorted by creation: the newest
  size_t best = 0;
  DrawOrder bestKey = drawOrder(hits[0].collider, hits[0].userData);
  for (size_t i = 1; i < hits.size(); ++i) {
    const DrawOrder key = drawOrder(hits[i].collider, hits[i].userData);
    if (!(key < bestKey)) {  // ties go to the newer collider
      best = i;
      bestKey = key;
    }
  }
  return hits[best];
}

// Sweeps a shape given in world coordinates along a direction and returns one hit per collider,
// nearest first. The broad phase finds the candidates for the whole sweep, each child is then cast
// against exactly, and two sorts put the results into a repeatable order.
std::vector<RaycastHit> PhysicsWorld2D::Impl::CastAll(const b2Shape& shape, Vec2 direction, float maxDistance,
                                                      const QueryFilter& filter) {
  const float length = glm::length(direction);
  // The negated comparisons also reject NaN. A maxDistance of 0 is allowed and still reports the
  // colliders that the shape already overlaps.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return {};
  const Vec2 dir = direction / length;
  // The cap keeps the translation finite when the caller passes an infinite distance.
  const float distance = std::min(maxDistance, kMaxQueryDistance);
  const b2Vec2 translation = ToB2(dir * distance);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB start, end;
  shape.ComputeAABB(&start, identity, 0);
  end.lowerBound = start.lowerBound + translation;
  end.upperBound = start.upperBound + translation;
  // The union of the start and end boxes covers the whole straight path. On a diagonal cast it
  // also takes in colliders beside the path, which the exact cast below discards.
  b2AABB swept;
  swept.Combine(start, end);

  // One hit per collider, its nearest over all its fixtures and their children.
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
  // Keeps the nearest hit of a collider, and the first one found when two are equally near. lambda
  // is the fraction of the path travelled, so 0.25 of a distance of 10 is reported as 2.5.
  auto consider = [&](ColliderId id, const ColliderRec& c, float lambda, b2Vec2 point, b2Vec2 normal) {
    const RaycastHit hit{id,    c.def.userData, c.body, FromB2(point), FromB2(normal), lambda * distance,
                         lambda};
    for (auto& h : hits) {
      if (h.second.collider != id) continue;
      if (hit.distance < h.second.distance) h.second = hit;
      return;
    }
    hits.emplace_back(c.serial, hit);
  };
  b2Vec2 startCenter = 0.5f * (start.lowerBound + start.upperBound);
  auto visit = [&](b2Fixture* fixture) {
    const ColliderId id = ColliderOf(fixture);
    const ColliderRec* c = colliders.Get(id);
    if (!c || !Accepts(*c, filter)) return true;
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      // A child overlapped at the start counts as hit at distance 0. There is no point of first
      // contact in that case, so the centre of the starting box and the reversed direction stand
      // in for point and normal.
      if (b2TestOverlap(&shape, 0, fixture->GetShape(), child, identity, xf)) {
        consider(id, *c, 0.0f, startCenter, ToB2(-dir));
        continue;
      }
      b2ShapeCastInput input;
      // Proxy A is the resting collider and B the moving query shape, so only B is given a
      // translation.
      input.proxyA.Set(fixture->GetShape(), child);
      input.proxyB.Set(&shape, 0);
      input.transformA = xf;
      input.transformB = identity;
      input.translationB = translation;
      b2ShapeCastOutput output;
      if (b2ShapeCast(&output, &input)) {
        b2Vec2 normal = output.normal;
        // With a direction of (1, 0), a normal of (1, 0) is turned into (-1, 0), so callers can
        // rely on it pointing against the cast.
        if (b2Dot(normal, ToB2(dir)) > 0.0f) normal = -normal;  // face the caster
        consider(id, *c, output.lambda, output.point, normal);
      }
    }
    return true;
  };
  QueryAdapter<decltype(visit)> adapter(visit);
  world.QueryAABB(&adapter, swept);
  // This sort compares exact distances. A tolerance inside the comparison would break the strict
  // ordering that std::sort requires, since A could tie with B and B with C while A is still less
  // than C. The tolerance is therefore applied in a second pass.
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  // Shape casts carry rounding noise, so colliders met within kCastTie of the first of a run count as
  // met together and keep their creation order, the same way every time.
  for (size_t first = 0; first < hits.size();) {
    // The run is measured from its first member, not from the previous one, so a chain of small
    // gaps cannot grow without end. Distances of 5.00000, 5.00008 and 5.00016 give a run of two,
    // and the third starts its own.
    size_t end = first + 1;
    while (end < hits.size() && hits[end].second.distance - hits[first].second.distance <= kCastTie) ++end;
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first),
              hits.begin() + static_cast<std::ptrdiff_t>(end),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    first = end;
  }
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

// Takes the front of the full list, so it follows the same tie rule as CastAll. The hit returned
// can thus be up to kCastTie farther than the very nearest, if its collider is older.
std::optional<RaycastHit> PhysicsWorld2D::Impl::Cast(const b2Shape& shape, Vec2 direction, float maxDistance,
                                                     const QueryFilter& filter) {
  std::vector<RaycastHit> hits = CastAll(shape, direction, maxDistance, filter);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// Returns one hit per collider along the ray, nearest first. Box2D does not report a circle or
// polygon that the ray starts inside, whereas CastAll reports such an overlap at distance 0.
std::vector<RaycastHit> PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
  Impl& w = *impl_;
  const float length = glm::length(direction);
  // Unlike CastAll this refuses a distance of 0, because Box2D asserts that a ray has some length.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return {};
  const Vec2 dir = direction / length;
  const float distance = std::min(maxDistance, kMaxQueryDistance);
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
  auto visit = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    const ColliderId id = Impl::ColliderOf(fixture);
    const Impl::ColliderRec* c = w.colliders.Get(id);
    // In a Box2D ray callback -1 ignores the fixture and 1 goes on with the full ray. Returning
    // the fraction would shorten the ray and lose the colliders behind this one.
    if (!c || !w.Accepts(*c, filter)) return -1.0f;
    for (auto& h : hits) {
      if (h.second.collider == id) {
        // Fixtures arrive in no particular order along the ray, so a later one of the same
        // collider replaces the stored hit only if it is nearer.
        if (fraction < h.second.fraction)
          h.second = RaycastHit{
              id, c->def.userData, c->body, FromB2(point), FromB2(normal), fraction * distance, fraction};
        return 1.0f;
      }
    }
    hits.emplace_back(c->serial, RaycastHit{id, c->def.userData, c->body, FromB2(point), FromB2(normal),
                                            fraction * distance, fraction});
    return 1.0f;
  };
  RayAdapter<decltype(visit)> adapter(visit);
  w.world.RayCast(&adapter, ToB2(origin), ToB2(origin + dir * distance));
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    // Equal fractions fall back to the creation serial, which keeps the order independent of how
    // the tree reports fixtures.
    return x.second.fraction != y.second.fraction ? x.second.fraction < y.second.fraction : x.first < y.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

std::optional<RaycastHit> PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  const QueryFilter& filter) const {
  auto hits = RaycastAll(origin, direction, maxDistance, filter);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapPointAll(Vec2 point, const QueryFilter& filter) const {
  b2AABB box;
  // The small box serves only to find candidates, and TestPoint then decides. Box2D edges and
  // chains contain no points, so fixtures of those shapes are not found here.
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  return impl_->Overlap(box, filter, [&](b2Fixture* fixture) { return fixture->TestPoint(ToB2(point)); });
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius,
                                                         const QueryFilter& filter) const {
  // A radius that is zero, negative or NaN turns the query into a point test at the centre.
  if (!(radius > 0.0f)) return OverlapPointAll(center, filter);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return impl_->OverlapShape(circle, filter);
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                      const QueryFilter& filter) const {
  // A box without area would make a degenerate polygon, so a non-positive side on either axis
  // falls back to the centre point, even when the other side is long.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return OverlapPointAll(center, filter);
  return impl_->OverlapShape(QueryBox(center, size, angleDegrees), filter);
}

// The single-hit overlaps gather the complete list and let Top choose from it, so they cost as
// much as their All counterparts.
std::optional<OverlapHit> PhysicsWorld2D::OverlapPoint(Vec2 point, const QueryFilter& filter,
                                                       const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapPointAll(point, filter), drawOrder);
}

std::optional<OverlapHit> PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, const QueryFilter& filter,
                                                        const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapCircleAll(center, radius, filter), drawOrder);
}

std::optional<OverlapHit> PhysicsWorld2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                     const QueryFilter& filter,
                                                     const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapBoxAll(center, size, angleDegrees, filter), drawOrder);
}

std::optional<RaycastHit> PhysicsWorld2D::BoxCast(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                  float maxDistance, const QueryFilter& filter) const {
  // An empty box is cast as a ray from its centre. The ray's rules then apply: a maxDistance of 0
  // finds nothing, and a solid shape around the centre is not reported.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return Raycast(center, direction, maxDistance, filter);
  return impl_->Cast(QueryBox(center, size, angleDegrees), direction, maxDistance, filter);
}

std::vector<RaycastHit> PhysicsWorld2D::BoxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                   float maxDistance, const QueryFilter& filter) const {
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return RaycastAll(center, direction, maxDistance, filter);
  return impl_->CastAll(QueryBox(center, size, angleDegrees), direction, maxDistance, filter);
}

std::optional<RaycastHit> PhysicsWorld2D::CircleCast(Vec2 center, float radius, Vec2 direction,
                                                     float maxDistance, const QueryFilter& filter) const {
  if (!(radius > 0.0f)) return Raycast(center, direction, maxDistance, filter);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return impl_->Cast(circle, direction, maxDistance, filter);
}

// Finds where a 3D ray, such as one from a camera, crosses the plane z = 0, and returns the
// topmost collider at that point.
std::optional<RaycastHit> PhysicsWorld2D::GetRayIntersection(Vec3 origin, Vec3 direction, float maxDistance,
                                                             const QueryFilter& filter,
                                                             const DrawOrderFn& drawOrder) const {
  const float length = glm::length(direction);
  // Rejects rays nearly parallel to the plane before dividing by direction.z. The threshold scales
  // with the length, so the direction need not be normalised.
  if (!(length > 0.0f) || std::abs(direction.z) < 1e-6f * length) return std::nullopt;
  const float t = -origin.z / direction.z;  // along the unnormalised direction
  // A negative t means the plane lies behind the origin. From z = -10 with direction (0, 0, 2), t
  // is 5 and the length 2, so the distance compared with maxDistance is 10.
  if (t < 0.0f || t * length > maxDistance) return std::nullopt;
  const Vec3 crossing = origin + direction * t;
  const Vec2 point{crossing.x, crossing.y};
  auto top = OverlapPoint(point, filter, drawOrder);
  if (!top) return std::nullopt;
  // The distance is measured along the 3D ray. The normal and the fraction are left at zero,
  // because this is a point test in the plane and not a hit on a collider's edge.
  return RaycastHit{top->collider, top->userData, top->body, point, {0.0f, 0.0f}, t * length, 0.0f};
}

}  // namespace engine::physics
