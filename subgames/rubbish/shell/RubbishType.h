#pragma once
// The three rubbish-sorting routes a child picks at the route hub.
#include <cstdint>

namespace orvo::rubbish {

enum class RubbishType : int32_t { None = 0, Recyclables = 1, HarmfulRubbish = 2, KitchenRubbish = 3 };

// A cell of the town map (where a drive ended).
struct Vector2Int {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Vector2Int&) const = default;
};

}  // namespace orvo::rubbish
