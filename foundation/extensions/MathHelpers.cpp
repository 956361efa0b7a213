/*
 * Clamps and scales numbers, builds points from geometry, and turns random draws into positions,
 * angles and shuffled numbers. The methods hold no state and do not call each other. Those that
 * call Range advance a source shared with other code, so adding, dropping or swapping a draw
 * changes what a seeded run draws afterwards.
 */
#include "foundation/extensions/MathHelpers.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Dox44::Utils {

std::vector<engine::Vec2> PlaceRandomizer::GetRandomInSquare(const engine::Rect& square, int pointNum) {
  std::vector<engine::Vec2> points;
  if (pointNum <= 0) return points;
  // The smallest grid with enough cells: 5 points give n = 3 and 9 cells. As n * n is at least
  // pointNum, the cells cannot run out in the drawing loop.
  int n = 1;
  while (n * n < pointNum) ++n;
  const float cw = square.width / static_cast<float>(n);
  const float ch = square.height / static_cast<float>(n);
  std::vector<engine::Rect> cells;
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k)
      cells.emplace_back(square.x + static_cast<float>(j) * cw, square.y + static_cast<float>(k) * ch, cw, ch);
  while (static_cast<int>(points.size()) < pointNum) {
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cells.size())));
    const engine::Rect cell = cells[index];
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(index));
    const float x = engine::Random::Range(cell.xMin(), cell.xMax());
    const float y = engine::Random::Range(cell.yMin(), cell.yMax());
    points.emplace_back(x, y);
  }
  return points;
}

// Needs leftMin below leftMax. Clamping first keeps the result between rightMin and rightMax: 15
// mapped from 10..20 to 0..100 gives 100 * 5 / 10 + 0 = 50.
float MathHelpers::map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
  if (value < leftMin)
    value = leftMin;
  else if (value > leftMax)
    value = leftMax;
  return (rightMax - rightMin) * (value - leftMin) / (leftMax - leftMin) + rightMin;
}

engine::Vec3 MathHelpers::GetMiddlePoint(const engine::Vec3& begin, const engine::Vec3& end, float delta) {
  const engine::Vec3 d = end - begin;
  engine::Vec3 n(-d.y, d.x, 0.0f);
  const float len = glm::length(n);
  // When begin and end share x and y there is no sideways direction, so n is zero and the plain
  // midpoint comes back. From (0,0,0) to (4,0,0) with delta 1 the result is (2,1,0).
  n = len > 0.00001f ? n / len : engine::Vec3(0.0f);
  return begin + d * 0.5f + n * delta;
}

engine::Vec3 MathHelpers::RandomTrianglePoint(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c) {
  const float r1 = engine::Random::Range(0.0f, 1.0f);
  const float r2 = engine::Random::Range(0.0f, 1.0f);
  // The square root makes up for the triangle widening away from a; without it the points would
  // crowd near a. The three weights add up to 1: r1 = 0.25 and r2 = 0.5 give 0.5, 0.25 and 0.25.
  const float s = std::sqrt(r1);
  return (1.0f - s) * a + s * (1.0f - r2) * b + s * r2 * c;
}

engine::Vec3 MathHelpers::RandomEulerAngle() {
  const float x = static_cast<float>(engine::Random::Range(0, 360));
  const float y = static_cast<float>(engine::Random::Range(0, 360));
  const float z = static_cast<float>(engine::Random::Range(0, 360));
  return {x, y, z};
}

engine::Vec2 MathHelpers::RandomCircleInLine(const engine::Vec2& center, float radius) {
  const float x = engine::Random::Range(-radius, radius);
  const float sign = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  // Radius 5 and x = 3 give a y offset of 4 or -4. The max keeps a rounding error at the rim from
  // handing sqrt a negative number.
  return {center.x + x, center.y + sign * std::sqrt(std::max(0.0f, radius * radius - x * x))};
}

engine::Vec2 MathHelpers::RandomCircleInLineH(const engine::Vec2& center, float radius) {
  const float x = engine::Random::Range(-radius, radius);
  return {center.x + x, center.y + std::sqrt(std::max(0.0f, radius * radius - x * x))};
}

engine::Vec3 MathHelpers::RandomSpherePointInSurface(const engine::Vec3& center, float radius) {
  // Two whole-number draws in [0, 360), in this order, used as angles in radians as they are.
  const float a = static_cast<float>(engine::Random::Range(0, 360));
  const float b = static_cast<float>(engine::Random::Range(0, 360));
  return center + radius * engine::Vec3(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
}

engine::Vec3 MathHelpers::ProjectPointToPlane(const engine::Vec3& point, const engine::Transform& plane,
                                              const engine::Vec3& normal) {
  const engine::Vec3 localPoint = plane.InverseTransformPoint(point);
  // The normal comes in as a world direction and must have length 1, since it is not normalised
  // before the dot product.
  const engine::Vec3 localNormal = glm::inverse(plane.rotation()) * normal;
  return plane.TransformPoint(localPoint - localNormal * glm::dot(localPoint, localNormal));
}

std::vector<int> MathHelpers::GetIndexRandomNum(int minValue, int maxValue) {
  if (minValue > maxValue) {
    engine::Log::Error("GetIndexRandomNum: minValue " + std::to_string(minValue) + " is above maxValue " +
                       std::to_string(maxValue));
    return {};
  }
  const int length = maxValue - minValue;
  std::vector<int> work(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) work[static_cast<size_t>(i)] = minValue + i;
  std::vector<int> result(static_cast<size_t>(length));
  auto gen = engine::Random::MakeGenerator();
  for (int i = 0; i < length; ++i) {
    const int last = length - 1 - i;
    std::uniform_int_distribution<int> pick(0, last);
    const int p = pick(gen);
    result[static_cast<size_t>(i)] = work[static_cast<size_t>(p)];
    // The last remaining value fills the used slot, so slots 0 to last - 1 hold just the values
    // not yet picked. For 3..6 with p = 0 first, 3 is taken and work starts with 5, 4.
    work[static_cast<size_t>(p)] = work[static_cast<size_t>(last)];
  }
  return result;
}

std::string MathHelpers::UnitConversion(int value) {
  static const char* const kSuffix[] = {"", "K", "M", "B", "T"};
  if (value < 1000) return std::to_string(value);
  int unit = 0;
  long long scale = 1;
  // 2500000 climbs two steps to scale 1000000 and "2.5M". The scale is a long long because values
  // from a billion up are compared with 1000000000000, too large for a 32-bit int.
  while (unit < 4 && static_cast<long long>(value) >= scale * 1000) {
    scale *= 1000;
    ++unit;
  }
  // "{0:#0.0}{1}": one decimal, a midpoint rounded away from zero like every such text of the game.
  return engine::FixedDecimals(static_cast<double>(static_cast<float>(value) / static_cast<float>(scale)), 1) +
         kSuffix[unit];
}

}  // namespace Dox44::Utils
