#pragma once
// The process-wide random source. Tests fix the seed; code that needs a fresh generator takes one
// seeded from this source, so a fixed seed reproduces everything.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t Seed();
  // [0, 1]
  static float value();
  // [min, max] for floats; [min, max) for ints (max > min), min when max <= min.
  static float Range(float min, float max);
  static int Range(int min, int maxExclusive);
  static uint64_t NextU64();
  // A generator seeded from the process source.
  static std::mt19937 MakeGenerator();
  static std::mt19937_64& Engine();
};

}  // namespace engine
