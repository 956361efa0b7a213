/*
 * Draws its numbers from one shared 64-bit engine, so each draw advances the sequence that later
 * calls see, and reseeding restarts it.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
struct State {
  uint64_t seed = 12345;
  std::mt19937_64 engine{12345};
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  S().seed = seed;
  S().engine.seed(seed);
}
uint64_t Random::Seed() { return S().seed; }
std::mt19937_64& Random::Engine() { return S().engine; }
uint64_t Random::NextU64() { return S().engine(); }

float Random::value() {
  // The shift keeps 53 bits, which a double holds exactly; scaling by the largest such value makes
  // 1 reachable.
  return static_cast<float>(static_cast<double>(S().engine() >> 11) * (1.0 / 9007199254740991.0));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
  // Returns without a draw, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits since the span can exceed int. Range(3, 7) has span 4 and gives 3 to 6.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(S().engine() % span));
}

std::mt19937 Random::MakeGenerator() { return std::mt19937(static_cast<uint32_t>(S().engine())); }

}  // namespace engine
