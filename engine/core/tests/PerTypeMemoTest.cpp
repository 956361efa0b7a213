// Values worked out once per dynamic type: every type keeps its own value, also when many types share a
// slot of the small table in front of the map.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/PerTypeMemo.h"

namespace {

struct Base {
  virtual ~Base() = default;
};
template <int N>
struct Kind : Base {};

template <int... N>
std::vector<std::unique_ptr<Base>> MakeKinds(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Base>> out;
  (out.push_back(std::make_unique<Kind<N>>()), ...);
  return out;
}

TEST(PerTypeMemo, EveryTypeKeepsItsOwnValueWorkedOutOnce) {
  // More types than the table has slots, so some must share one and push each other out.
  const auto objects = MakeKinds(std::make_integer_sequence<int, 150>{});
  engine::PerTypeMemo<int> memo;
  std::map<const std::type_info*, int> computed;
  auto lookup = [&](const Base& b, int value) {
    return memo.Get(typeid(b), [&] {
      ++computed[&typeid(b)];
      return value;
    });
  };
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < objects.size(); ++i) {
      // Later rounds offer other values: the first one stays.
      EXPECT_EQ(lookup(*objects[i], static_cast<int>(i) + 1000 * round), static_cast<int>(i)) << "type " << i;
      // Asked again at once (from the slot) the same.
      EXPECT_EQ(lookup(*objects[i], -1), static_cast<int>(i)) << "type " << i;
    }
  // Back and forth between two types.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(lookup(*objects[3], -1), 3);
    EXPECT_EQ(lookup(*objects[120], -1), 120);
  }
  EXPECT_EQ(computed.size(), objects.size());
  for (const auto& [type, times] : computed) EXPECT_EQ(times, 1) << type->name();
}

}  // namespace
