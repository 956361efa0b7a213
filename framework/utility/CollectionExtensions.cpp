/*
 * Compares floats with a tolerance that grows with their size: for 1000 and 1000.0005 it is about
 * 0.001, so they count as equal.
 */
#include "framework/utility/CollectionExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OrvoFramework {

bool CollectionExtensions::Approximately(float sourceValue, float targetValue) {
  const float scale = std::max(std::fabs(sourceValue), std::fabs(targetValue));
  // The lower bound stays above zero, so two zeros pass the strict comparison.
  const float tolerance = std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(targetValue - sourceValue) < tolerance;
}

}  // namespace OrvoFramework
