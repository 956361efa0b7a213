#pragma once
// One random generator per thread. The seeds count up from a start drawn from the engine's random
// source, so a fixed engine seed reproduces the generators in their creation order. Safe from any thread.
#include <random>

namespace OrvoFramework {

class ThreadLocalRandom {
 public:
  static std::mt19937& Current();
};

}  // namespace OrvoFramework
