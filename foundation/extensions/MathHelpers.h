#pragma once
// Range mapping, geometry, random points on shapes, a random order of whole numbers, short number
// texts. Draws come from the engine's shared source in a fixed order, so a seeded run repeats.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace Dox44::Utils {

// Well-spread random points: at most one per cell of an n x n grid over the rectangle.
class PlaceRandomizer {
 public:
  static std::vector<engine::Vec2> GetRandomInSquare(const engine::Rect& square, int pointNum);
};

class MathHelpers {
 public:
  static float map01(float value, float min, float max) { return (value - min) / (max - min); }
  static float map(float value, float leftMin, float leftMax, float rightMin, float rightMax);
  // The midpoint pushed sideways by delta, a quarter turn counter-clockwise in the x-y plane.
  static engine::Vec3 GetMiddlePoint(const engine::Vec3& begin, const engine::Vec3& end, float delta);
  static int GiveUpDigits(int value) { return (value / 10) * 10; }
  static engine::Vec3 RandomTrianglePoint(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c);
  static engine::Vec3 RandomEulerAngle();
  static engine::Vec2 RandomCircleInLine(const engine::Vec2& center, float radius);
  static engine::Vec2 RandomCircleInLineH(const engine::Vec2& center, float radius);
  // Evenly spread over the sphere's surface.
  static engine::Vec3 RandomSpherePointInSurface(const engine::Vec3& center, float radius);
  static engine::Vec3 ProjectPointToPlane(const engine::Vec3& point, const engine::Transform& plane,
                                          const engine::Vec3& normal);
  // minValue .. maxValue - 1 in random order, each once; minValue > maxValue is refused (error, empty).
  static std::vector<int> GetIndexRandomNum(int minValue, int maxValue);
  static bool DeterminationInterval(float value, float min, float max) { return min <= value && value < max; }
  // "999", "1.5K", "2.5M", "1.0B".
  static std::string UnitConversion(int value);
};

}  // namespace Dox44::Utils
