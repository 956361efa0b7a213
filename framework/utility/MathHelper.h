#pragma once
// Whole-number rectangles: (x, y, width, height) covers x to x + width and y to y + height, the far
// edges excluded.
#include <span>

namespace OrvoFramework {

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

class MathHelper {
 public:
  // Whether the two overlap with a non-empty area; rectangles that only touch do not.
  static bool CheckIntersect(const RectInt& src, const RectInt& target);
  static bool CheckIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
  // The same; rect is the overlap, or all zero without one.
  static bool CheckIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2, RectInt& rect);
  // intersectPoints is a grid over the first rectangle stored column by column (column i, row j at
  // i * h1 + j): each entry 1 whose cell lies in the overlap becomes 0. False without overlap, and false
  // (grid untouched) when the grid holds fewer than w1 * h1 entries.
  static bool CheckIntersectPoints(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2,
                                   std::span<int> intersectPoints);
};

}  // namespace OrvoFramework
