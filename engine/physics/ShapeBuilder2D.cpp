/*
 * Converts a collider definition into Box2D shapes placed in the body's frame. BuildShapes
 * branches on the shape, applies the collider's offset and angle, and fills the ShapeSet. Polygon
 * outlines go through ConvexPieces, which cleans the points, makes them counter-clockwise, cuts
 * ears and merges the triangles into larger convex pieces. That order matters, because the
 * convexity and ear tests read a positive cross product as a left turn. Unusable input ends as
 * false with a reason, or as an empty list of pieces. No state is kept between calls.
 */
#include "engine/physics/ShapeBuilder2D.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// A full side length, so the half extents handed to SetAsBox are at least one linear slop.
constexpr float kMinExtent = 2.0f * b2_linearSlop;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Positive when b lies to the left of the line from o to a; the value is twice the triangle's
// signed area. For o (0,0), a (1,0), b (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return Cross(a - o, b - o); }

// Positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1), (0,1) sums to 0 +
// 1 + 1 + 0, which halves to an area of 1.
float SignedArea(const std::vector<Vec2>& p) {
  float area = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * area;
}

// Turns the point about the collider's own origin before adding the offset, so the angle does not
// swing the offset round the body. With offset (1,0) and 90 degrees, local (1,0) lands on (1,1).
Vec2 Place(const ColliderDef& def, Vec2 local) {
  const float a = def.angle * kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return def.offset + Vec2{c * local.x - s * local.y, s * local.x + c * local.y};
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// Box2D welds points closer than half a slop and needs a proper hull; reject what it would mangle.
bool UsablePiece(const std::vector<Vec2>& piece) {
  if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (glm::length(piece[(i + 1) % piece.size()] - piece[i]) < b2_linearSlop) return false;
  }
  return std::abs(SignedArea(piece)) > b2_linearSlop * b2_linearSlop;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so ear clipping refuses a
// cut that would run through another vertex.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// True only for a proper crossing, with each segment's ends strictly on both sides of the other. A
// zero cross product means touching or collinear points, which do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfCrossing(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    // Edge i + 1 shares a corner with edge i, so the comparison starts one further on.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// Asks for a strict left turn at each corner, so a point on a straight line fails. A pentagram
// turns left throughout as well, which is why ConvexPieces rules out self-crossing before relying
// on this.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0f) return false;
  }
  return true;
}

// Merges neighbouring pieces while the union stays convex and small enough for Box2D.
void MergeConvex(std::vector<std::vector<Vec2>>& pieces) {
  bool merged = true;
  // Each merge erases a piece and shifts those after it, so the search starts over from the first
  // pair. It ends when a full pass joins nothing.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        auto& a = pieces[i];
        auto& b = pieces[j];
        // Find an edge a[k]->a[k+1] that b has reversed.
        for (size_t k = 0; k < a.size() && !merged; ++k) {
          const Vec2 p = a[k], q = a[(k + 1) % a.size()];
          for (size_t m = 0; m < b.size(); ++m) {
            // Exact comparison works because the triangles copy their corners from one ring
            // without any arithmetic.
            if (b[m] != q || b[(m + 1) % b.size()] != p) continue;
            std::vector<Vec2> joined;
            // Walks a up to p, then b's corners other than the shared two, then a from q on.
            // Triangles A B C and B A D sharing edge A-B give A D B C.
            for (size_t t = 0; t <= k; ++t) joined.push_back(a[t]);
            for (size_t t = 2; t < b.size(); ++t) joined.push_back(b[(m + t) % b.size()]);
            for (size_t t = k + 1; t < a.size(); ++t) joined.push_back(a[t]);
            if (joined.size() <= b2_maxPolygonVertices && IsConvex(joined)) {
              a = std::move(joined);
              pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
              merged = true;
            }
            // After a merge, a has new contents and b's slot has been erased, so neither may be
            // read again in this pass.
            break;
          }
        }
      }
    }
  }
}

}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline) {
  std::vector<Vec2> p;
  for (const Vec2& v : outline) {
    if (p.empty() || glm::length(v - p.back()) >= b2_linearSlop) p.push_back(v);
  }
  while (p.size() > 1 && glm::length(p.front() - p.back()) < b2_linearSlop) p.pop_back();
  if (p.size() < 3) return {};
  // The corner tests below take a left turn as convex, so a clockwise outline has to be turned
  // round first.
  if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
  // Drop points on a straight line; they only make slivers.
  for (size_t i = 0; p.size() >= 3 && i < p.size();) {
    const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    // The cross product grows with the edge lengths, so the tolerance is scaled by them too.
    if (std::abs(Cross(a, b, c)) <= 1e-7f * (glm::length(b - a) + glm::length(c - b))) {
      // The index stays put, since the erase moved the next point into this slot.
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (p.size() < 3 || std::abs(SignedArea(p)) <= b2_linearSlop * b2_linearSlop || SelfCrossing(p)) return {};
  if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) return {p};

  // Ear clipping, then merge the triangles back into larger convex pieces.
  std::vector<std::vector<Vec2>> pieces;
  std::vector<Vec2> ring = p;
  // Each round cuts off one corner, so n points end as n - 2 triangles, the last being what
  // remains in the ring.
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
      const Vec2 a = ring[ip], b = ring[i], c = ring[in];
      // A reflex or flat corner cannot be an ear.
      if (Cross(a, b, c) <= 0.0f) continue;
      bool inside = false;
      for (size_t k = 0; k < ring.size() && !inside; ++k) {
        if (k == ip || k == i || k == in) continue;
        inside = PointInTriangle(ring[k], a, b, c);
      }
      if (inside) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // With no ear left the whole outline is given up, rather than returning pieces that cover part
    // of it.
    if (!clipped) return {};
  }
  pieces.push_back(ring);
  MergeConvex(pieces);
  // Filtering after the merge lets a thin triangle survive as part of a larger piece; left on its
  // own it is dropped.
  std::erase_if(pieces, [](const std::vector<Vec2>& piece) { return !UsablePiece(piece); });
  return pieces;
}

bool BuildShapes(const ColliderDef& def, ShapeSet& out, std::string& error) {
  // Cleared before any check, so a failing call leaves no shapes from an earlier one.
  out = {};
  const float angle = def.angle * kDeg2Rad;
  switch (def.shape) {
    case ColliderShape::Box: {
      if (def.size.x < kMinExtent || def.size.y < kMinExtent) {
        error = "box size too small";
        return false;
      }
      b2PolygonShape box;
      box.SetAsBox(0.5f * def.size.x, 0.5f * def.size.y, ToB2(def.offset), angle);
      out.polygons.push_back(box);
      return true;
    }
    case ColliderShape::Circle: {
      if (def.radius < b2_linearSlop) {
        error = "circle radius too small";
        return false;
      }
      b2CircleShape circle;
      circle.m_p = ToB2(def.offset);
      circle.m_radius = def.radius;
      out.circles.push_back(circle);
      return true;
    }
    case ColliderShape::Capsule: {
      const bool vertical = def.direction == CapsuleDirection::Vertical;
      const float width = vertical ? def.size.x : def.size.y;
      const float length = vertical ? def.size.y : def.size.x;
      if (width < kMinExtent || length < kMinExtent) {
        error = "capsule size too small";
        return false;
      }
      // A vertical capsule of size (1, 3) gets radius 0.5 and cap centres 1 from the middle. Size
      // (3, 1) also gets radius 0.5, but a distance of 0, and becomes a single circle.
      const float radius = 0.5f * std::min(width, length);
      const float half = 0.5f * length - radius;  // distance of each cap centre from the middle
      if (half < b2_linearSlop) {
        b2CircleShape circle;
        circle.m_p = ToB2(def.offset);
        circle.m_radius = radius;
        out.circles.push_back(circle);
        return true;
      }
      const Vec2 axis = vertical ? Vec2{0.0f, half} : Vec2{half, 0.0f};
      for (float sign : {-1.0f, 1.0f}) {
        b2CircleShape cap;
        // The caps are turned by Place and the middle box by SetAsBox, both with the same angle
        // and offset, so the parts stay lined up.
        cap.m_p = ToB2(Place(def, sign * axis));
        cap.m_radius = radius;
        out.circles.push_back(cap);
      }
      b2PolygonShape middle;
      if (vertical) {
        middle.SetAsBox(radius, half, ToB2(def.offset), angle);
      } else {
        middle.SetAsBox(half, radius, ToB2(def.offset), angle);
      }
      out.polygons.push_back(middle);
      return true;
    }
    case ColliderShape::Polygon: {
      std::vector<Vec2> placed;
      placed.reserve(def.points.size());
      for (const Vec2& v : def.points) placed.push_back(Place(def, v));
      for (const auto& piece : ConvexPieces(placed)) {
        std::vector<b2Vec2> verts;
        for (const Vec2& v : piece) verts.push_back(ToB2(v));
        b2PolygonShape polygon;
        polygon.Set(verts.data(), static_cast<int32>(verts.size()));
        out.polygons.push_back(polygon);
      }
      if (out.empty()) {
        error = "polygon outline has no usable area (needs three or more points, no self-crossing)";
        return false;
      }
      return true;
    }
    case ColliderShape::Edge: {
      for (size_t i = 0; i + 1 < def.points.size(); ++i) {
        const Vec2 a = Place(def, def.points[i]), b = Place(def, def.points[i + 1]);
        // A segment too short for Box2D is left out while the others are still built.
        if (glm::length(b - a) < b2_linearSlop) continue;
        b2EdgeShape edge;
        edge.SetTwoSided(ToB2(a), ToB2(b));
        // A negative edge radius counts as zero, so the radius does not drop below Box2D's own
        // polygon skin.
        edge.m_radius = b2_polygonRadius + std::max(0.0f, def.edgeRadius);
        out.edges.push_back(edge);
      }
      if (out.empty()) {
        error = "edge needs two or more distinct points";
        return false;
      }
      return true;
    }
  }
  // Each case above returns, so this is reached only by a value outside the listed shapes.
  error = "unknown shape";
  return false;
}

}  // namespace engine::physics
