#pragma once
// The shapes a placeholder picture can be drawn as, so that a picture stands for what its name says
// (a triangle looks like a triangle) before its art exists. Each shape is a signed distance in pixels,
// which gives antialiased edges and outlines of an even width.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

enum class PlaceholderShape {
  Rectangle,  // the whole box
  Circle,
  Ellipse,
  Semicircle,
  Sector,
  Arc,
  IsoscelesTriangle,
  RightTriangle,
  EquilateralTriangle,
  Square,
  Rhombus,
  Parallelogram,
  Trapezoid,
  Pentagon,
  Hexagon,
  Star,
  RoundedRectangle,
};

// The shape a descriptor names ("circle", "right triangle", "rounded rectangle", ...; "triangle" is the
// isosceles one); nothing for a name that is not a shape.
std::optional<PlaceholderShape> PlaceholderShapeNamed(std::string_view name);
// Every name PlaceholderShapeNamed knows, comma-separated, for messages.
const char* PlaceholderShapeNames();

struct PlaceholderShapeStyle {
  PlaceholderShape shape = PlaceholderShape::Rectangle;
  float angle = 90.0f;   // degrees a sector opens, or an arc spans (0 < angle <= 360)
  float outline = 0.0f;  // > 0: only a stroke this many pixels wide, inside the shape's edge
};

// A shape laid into a box of pixels (origin bottom-left, y up). Shapes with proportions of their own
// (circle, square, equilateral triangle, pentagon, hexagon, star, semicircle, sector, arc) are as large
// as fits, centred; the others stretch to the box.
class PlacedShape {
 public:
  PlacedShape(const PlaceholderShapeStyle& style, const Rect& box);
  // Signed distance from `p` to the shape's edge in pixels: negative inside.
  float Distance(Vec2 p) const;
  // Whether Distance is the true distance (it is near enough only close to an ellipse's edge).
  bool distanceIsExact() const { return style_.shape != PlaceholderShape::Ellipse; }
  // How much of the unit pixel centred at `p` the shape (or its outline) covers, 0 to 1.
  float Coverage(Vec2 p) const;
  // The box the shape takes up, and the part of it a label fits in.
  const Rect& bounds() const { return bounds_; }
  Rect LabelBox() const;

 private:
  PlaceholderShapeStyle style_;
  Rect bounds_;
  std::vector<Vec2> polygon_;  // the corners of a polygonal shape, counter-clockwise
  Vec2 centre_{0.0f};
  Vec2 radii_{0.0f};        // a circle's radius (x), an ellipse's or a box's half sides
  float thickness_ = 0.0f;  // an arc's half thickness
};

}  // namespace engine::ui
