/*
 * Fits a shape into a box and tells, for a point, how far it lies from the edge and how much of
 * the fill it receives. The PlacedShape constructor does the fitting once and leaves either a
 * polygon or a centre with radii; Distance measures against whichever of the two is set. Coverage
 * turns that distance into an antialiased share, and LabelBox derives the room for a name from the
 * fitted bounds. Looking shapes up by name is separate from this path.
 */
#include "engine/ui/PlaceholderShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;
// A regular five-pointed star's inner corners lie at this fraction of its outer radius.
constexpr float kStarInnerRadius = 0.381966f;
// An arc is a band this fraction of its radius thick (either side of its middle line).
constexpr float kArcHalfThickness = 0.15f;

struct NamedShape {
  std::string_view name;
  PlaceholderShape shape;
};
// Two names lead to the isosceles triangle. A name added here also belongs in the text of
// PlaceholderShapeNames, which is written out by hand.
constexpr std::array<NamedShape, 18> kNames = {{
    {"rectangle", PlaceholderShape::Rectangle},
    {"square", PlaceholderShape::Square},
    {"circle", PlaceholderShape::Circle},
    {"ellipse", PlaceholderShape::Ellipse},
    {"semicircle", PlaceholderShape::Semicircle},
    {"sector", PlaceholderShape::Sector},
    {"arc", PlaceholderShape::Arc},
    {"triangle", PlaceholderShape::IsoscelesTriangle},
    {"isosceles triangle", PlaceholderShape::IsoscelesTriangle},
    {"right triangle", PlaceholderShape::RightTriangle},
    {"equilateral triangle", PlaceholderShape::EquilateralTriangle},
    {"rhombus", PlaceholderShape::Rhombus},
    {"parallelogram", PlaceholderShape::Parallelogram},
    {"trapezoid", PlaceholderShape::Trapezoid},
    {"pentagon", PlaceholderShape::Pentagon},
    {"hexagon", PlaceholderShape::Hexagon},
    {"star", PlaceholderShape::Star},
    {"rounded rectangle", PlaceholderShape::RoundedRectangle},
}};

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

// Exact signed distance to a simple polygon (negative inside), by its nearest edge and the crossings
// of a ray from the point.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  // Distances stay squared through the loop, so one square root at the end is enough.
  float nearest = Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 edge = v[j] - v[i];
    const Vec2 w = p - v[i];
    // Offset from the nearest point of this edge; the clamp keeps that point between the two
    // corners. Neighbouring corners must differ, or the division is by zero.
    const Vec2 b = w - edge * std::clamp(Dot(w, edge) / Dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, Dot(b, b));
    const bool above = p.y >= v[i].y, below = p.y<v[j].y, left = edge.x * w.y> edge.y * w.x;
    // Each edge the ray crosses flips the sign, so an odd count means inside. Testing one end with
    // >= and the other with < counts a corner shared by two edges once, and either winding works.
    if ((above && below && left) || (!above && !below && !left)) sign = -sign;
  }
  return sign * std::sqrt(nearest);
}

std::vector<Vec2> RegularPolygon(int corners, bool star) {
  std::vector<Vec2> v;
  const int n = star ? corners * 2 : corners;
  for (int k = 0; k < n; ++k) {
    // Starts straight up and goes counterclockwise. A star has twice the points, with the odd ones
    // pulled in to the inner radius.
    const float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
    const float r = star && k % 2 == 1 ? kStarInnerRadius : 1.0f;
    v.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return v;
}

// Points of the middle line of a sector's or an arc's curve, a unit radius from its centre, opening
// `half` radians either side of straight up.
std::vector<Vec2> CurvePoints(float half) {
  std::vector<Vec2> points;
  // These points only serve to find the bounds. An even step count puts the middle one exactly at
  // the top of the curve.
  constexpr int kSteps = 256;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = -half + 2.0f * half * static_cast<float>(i) / kSteps;
    points.emplace_back(std::sin(a), std::cos(a));
  }
  return points;
}

// Shapes listed here are scaled evenly; the others stretch with the box. One added here also needs
// its own case in the constructor's first switch, where the default builds an arc.
bool KeepsProportions(PlaceholderShape s) {
  switch (s) {
    case PlaceholderShape::Circle:
    case PlaceholderShape::Square:
    case PlaceholderShape::EquilateralTriangle:
    case PlaceholderShape::Pentagon:
    case PlaceholderShape::Hexagon:
    case PlaceholderShape::Star:
    case PlaceholderShape::Semicircle:
    case PlaceholderShape::Sector:
    case PlaceholderShape::Arc:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The match is exact, including case and spaces; an unknown name gives nothing.
std::optional<PlaceholderShape> PlaceholderShapeNamed(std::string_view name) {
  for (const NamedShape& n : kNames)
    if (n.name == name) return n.shape;
  return std::nullopt;
}

const char* PlaceholderShapeNames() {
  return "rectangle, square, circle, ellipse, semicircle, sector, arc, triangle, isosceles triangle, "
         "right triangle, equilateral triangle, rhombus, parallelogram, trapezoid, pentagon, hexagon, star, "
         "rounded rectangle";
}

PlacedShape::PlacedShape(const PlaceholderShapeStyle& style, const Rect& box) : style_(style), bounds_(box) {
  // Overrides the caller's angle, so that a semicircle can share the sector's code from here on.
  if (style_.shape == PlaceholderShape::Semicircle) style_.angle = 180.0f;
  // Half the opening in radians: 90 degrees gives pi/4 either side of straight up. Distance
  // repeats this formula, and the two must agree or the shape leaves its bounds.
  const float half = std::clamp(style_.angle, 0.0f, 360.0f) * kPi / 360.0f;
  if (KeepsProportions(style_.shape)) {
    // The shape drawn about the origin at a unit size, then scaled to the largest that fits and centred.
    std::vector<Vec2> unit, extent;
    switch (style_.shape) {
      case PlaceholderShape::Circle:
        extent = {{-1, -1}, {1, 1}};
        break;
      case PlaceholderShape::Square:
        unit = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        break;
      case PlaceholderShape::EquilateralTriangle:
        unit = {{-1, 0}, {1, 0}, {0, std::sqrt(3.0f)}};
        break;
      case PlaceholderShape::Pentagon:
        unit = RegularPolygon(5, false);
        break;
      case PlaceholderShape::Hexagon:
        unit = RegularPolygon(6, false);
        break;
      case PlaceholderShape::Star:
        unit = RegularPolygon(5, true);
        break;
      case PlaceholderShape::Semicircle:
      case PlaceholderShape::Sector:
        extent = CurvePoints(half);
        // The tip at the centre lies outside the curve's own bounds when the opening is under 180
        // degrees.
        extent.emplace_back(0, 0);
        break;
      default: {  // an arc: its band and its rounded ends
        const std::vector<Vec2> curve = CurvePoints(half);
        for (Vec2 p : curve) {
          extent.push_back(p * (1.0f + kArcHalfThickness));
          extent.push_back(p * (1.0f - kArcHalfThickness));
        }
        // The round ends reach past the band; four axis points give the full extent of each end's
        // circle.
        for (Vec2 end : {curve.front(), curve.back()})
          for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
            extent.push_back(end + d * kArcHalfThickness);
        break;
      }
    }
    // Polygons are their own extent. Round shapes leave `unit` empty, hence polygon_ too, which
    // sends Distance to its formulas.
    if (extent.empty()) extent = unit;
    Vec2 lo = extent[0], hi = extent[0];
    for (Vec2 p : extent) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 size = hi - lo;
    const float scale = std::min(box.width / size.x, box.height / size.y);
    // Centres the extent rather than the unit origin. A semicircle in a 200x100 box spans (-1, 0)
    // to (1, 1), so the scale is 100 and its centre lands at (100, 0), on the bottom edge.
    const Vec2 origin = box.center() - (lo + hi) * 0.5f * scale;
    for (Vec2 p : unit) polygon_.push_back(origin + p * scale);
    centre_ = origin;
    radii_ = Vec2(scale);
    thickness_ = kArcHalfThickness * scale;
    // Shrinks from the whole box to what the shape really covers, so that the label follows the
    // shape.
    bounds_ = Rect(origin.x + lo.x * scale, origin.y + lo.y * scale, size.x * scale, size.y * scale);
    return;
  }
  const float x0 = box.x, y0 = box.y, w = box.width, h = box.height;
  centre_ = box.center();
  radii_ = Vec2(w, h) * 0.5f;
  switch (style_.shape) {
    case PlaceholderShape::IsoscelesTriangle:
      polygon_ = {{x0, y0}, {x0 + w, y0}, {x0 + w * 0.5f, y0 + h}};
      break;
    case PlaceholderShape::RightTriangle:
      polygon_ = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}};
      break;
    case PlaceholderShape::Rhombus:
      polygon_ = {{x0 + w * 0.5f, y0}, {x0 + w, y0 + h * 0.5f}, {x0 + w * 0.5f, y0 + h}, {x0, y0 + h * 0.5f}};
      break;
    case PlaceholderShape::Parallelogram:
      // In a box 100 wide the bottom edge runs from 0 to 75 and the top from 25 to 100.
      polygon_ = {{x0, y0}, {x0 + w * 0.75f, y0}, {x0 + w, y0 + h}, {x0 + w * 0.25f, y0 + h}};
      break;
    case PlaceholderShape::Trapezoid:
      polygon_ = {{x0, y0}, {x0 + w, y0}, {x0 + w * 0.75f, y0 + h}, {x0 + w * 0.25f, y0 + h}};
      break;
    case PlaceholderShape::Rectangle:
      polygon_ = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
      break;
    default:  // an ellipse or a rounded rectangle
      break;
  }
}

float PlacedShape::Distance(Vec2 p) const {
  if (!polygon_.empty()) return PolygonDistance(p, polygon_);
  const float half = std::clamp(style_.angle, 0.0f, 360.0f) * kPi / 360.0f;
  Vec2 q = p - centre_;
  switch (style_.shape) {
    case PlaceholderShape::Circle:
      return Length(q) - radii_.x;
    case PlaceholderShape::Ellipse: {
      // Near enough to the true distance close to the edge, which is where it shows.
      const float k0 = Length(Vec2(q.x / radii_.x, q.y / radii_.y));
      const float k1 = Length(Vec2(q.x / (radii_.x * radii_.x), q.y / (radii_.y * radii_.y)));
      // At the centre the quotient below would be 0/0; the shorter radius is the true depth there.
      if (k1 <= 1e-6f) return -std::min(radii_.x, radii_.y);
      // Zero on the edge, where k0 is 1. With radii 100 and 50, the point (110, 0) from the centre
      // has k0 1.1 and k1 0.011, giving 10.
      return k0 * (k0 - 1.0f) / k1;
    }
    case PlaceholderShape::RoundedRectangle: {
      // A quarter of the shorter side: 25 in a 200x100 box.
      const float corner = 0.25f * std::min(radii_.x, radii_.y) * 2.0f;
      // Folds the point into one quadrant and measures from the centre of that corner's circle.
      // Both parts are positive only in the corner zone, where the length rounds it off; elsewhere
      // the nearer side decides.
      const Vec2 d = Vec2(std::abs(q.x), std::abs(q.y)) - radii_ + Vec2(corner);
      return Length(Vec2(std::max(d.x, 0.0f), std::max(d.y, 0.0f))) + std::min(std::max(d.x, d.y), 0.0f) -
             corner;
    }
    case PlaceholderShape::Semicircle:
    case PlaceholderShape::Sector: {
      const Vec2 c(std::sin(half), std::cos(half));
      // The shape is symmetric about the vertical, so one straight side stands for both.
      q.x = std::abs(q.x);
      const float toCurve = Length(q) - radii_.x;
      // Distance to the straight side, a segment from the centre to the end of the curve.
      const float toSide = Length(q - c * std::clamp(Dot(q, c), 0.0f, radii_.x));
      const float sideSign = c.y * q.x - c.x * q.y > 0 ? 1.0f : -1.0f;
      // The sector is the overlap of disc and wedge, so the larger of the two signed distances
      // counts.
      return std::max(toCurve, toSide * sideSign);
    }
    default: {  // an arc
      const Vec2 c(std::sin(half), std::cos(half));
      q.x = std::abs(q.x);
      // Beyond the opening the nearest point is the end of the curve, which makes the ends round;
      // within it, the circle itself.
      const float toLine = c.y * q.x > c.x * q.y ? Length(q - c * radii_.x) : std::abs(Length(q) - radii_.x);
      return toLine - thickness_;
    }
  }
}

float PlacedShape::Coverage(Vec2 p) const {
  const float inside = -Distance(p);
  // The edge fades over one unit, a pixel here: a point on it gets 0.5, one 0.25 inside gets 0.75.
  float coverage = std::clamp(inside + 0.5f, 0.0f, 1.0f);
  // The stroke lies inward from the edge. With an outline of 4, a point 2 deep keeps full
  // coverage, one 4 deep gets 0.5 and one 5 deep none.
  if (style_.outline > 0) coverage *= std::clamp(style_.outline - inside + 0.5f, 0.0f, 1.0f);
  return coverage;
}

Rect PlacedShape::LabelBox() const {
  float widthShare = 0.7f, middle = 0.5f;
  switch (style_.shape) {
    case PlaceholderShape::Rectangle:
      return bounds_;
    case PlaceholderShape::IsoscelesTriangle:
    case PlaceholderShape::EquilateralTriangle:
    case PlaceholderShape::RightTriangle:
      // Across the middle of its lower half, where a triangle is widest.
      widthShare = 0.5f;
      // At a third of its height a triangle still spans two thirds of its width, which leaves room
      // for the half taken here.
      middle = 1.0f / 3.0f;
      break;
    case PlaceholderShape::Star:
      widthShare = 0.5f;
      break;
    default:
      break;
  }
  const float w = bounds_.width * widthShare;
  // At that height a right triangle covers the left two thirds, whose middle is one third across.
  const float cx =
      bounds_.x + bounds_.width * (style_.shape == PlaceholderShape::RightTriangle ? 1.0f / 3.0f : 0.5f);
  const float cy = bounds_.y + bounds_.height * middle;
  // Keeps the full height even when moved down, so the box may pass the shape's bottom: for a
  // triangle 90 high it runs from -15 to 75.
  return Rect(cx - w * 0.5f, cy - bounds_.height * 0.5f, w, bounds_.height);
}

}  // namespace engine::ui
