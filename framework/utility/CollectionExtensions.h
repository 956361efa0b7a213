#pragma once
// Collection and number helpers of the framework's utility library.
namespace OrvoFramework {

class CollectionExtensions {
 public:
  // Approximate equality of two floats: |b - a| below the larger of a millionth of the larger magnitude
  // and eight times the smallest positive float.
  static bool Approximately(float sourceValue, float targetValue);
};

}  // namespace OrvoFramework
