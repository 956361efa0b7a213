/*
 * Tests integer rectangles for overlap and clears the overlapped cells of a grid. The shorter
 * CheckIntersect forms pass through to the one that computes the overlap, and CheckIntersectPoints
 * uses that result to choose cells.
 */
#include "framework/utility/MathHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/kernel/Log.h"

namespace OrvoFramework {

bool MathHelper::CheckIntersect(const RectInt& src, const RectInt& target) {
  return CheckIntersect(src.x, src.y, src.width, src.height, target.x, target.y, target.width, target.height);
}

bool MathHelper::CheckIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  RectInt ignored;
  return CheckIntersect(x1, y1, w1, h1, x2, y2, w2, h2, ignored);
}

bool MathHelper::CheckIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2,
                                RectInt& rect) {
  rect = RectInt{};
  // Far edges in 64 bits, so large rectangles do not wrap around.
  const int64_t xMin = std::max(x1, x2), yMin = std::max(y1, y2);
  const int64_t xMax = std::min(int64_t{x1} + w1, int64_t{x2} + w2);
  const int64_t yMax = std::min(int64_t{y1} + h1, int64_t{y2} + h2);
  // A zero or negative width or height puts the far edge at or before the near one, so such a
  // rectangle overlaps nothing.
  if (!(xMin < xMax && yMin < yMax)) return false;
  // The overlap is no larger than either rectangle, so its size fits back into int.
  rect = RectInt{static_cast<int>(xMin), static_cast<int>(yMin), static_cast<int>(xMax - xMin),
                 static_cast<int>(yMax - yMin)};
  return true;
}

bool MathHelper::CheckIntersectPoints(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2,
                                      std::span<int> intersectPoints) {
  RectInt rect;
  if (!CheckIntersect(x1, y1, w1, h1, x2, y2, w2, h2, rect)) return false;
  const int64_t cells = int64_t{w1} * h1;
  if (static_cast<int64_t>(intersectPoints.size()) < cells) {
    Log::Error("Intersect points hold {0} entries, fewer than the {1} cells of the rectangle.",
               static_cast<int64_t>(intersectPoints.size()), cells);
    return false;
  }
  for (int i = 0; i < w1; ++i) {
    for (int j = 0; j < h1; ++j) {
      // With h1 = 3, column 2 and row 1 land at 2 * 3 + 1 = 7.
      int& entry = intersectPoints[static_cast<size_t>(int64_t{i} * h1 + j)];
      const int64_t px = int64_t{x1} + i, py = int64_t{y1} + j;
      // Entries other than 1 keep their value even inside the overlap.
      if (entry == 1 && px >= rect.x && px < int64_t{rect.x} + rect.width && py >= rect.y &&
          py < int64_t{rect.y} + rect.height)
        entry = 0;
    }
  }
  return true;
}

}  // namespace OrvoFramework
