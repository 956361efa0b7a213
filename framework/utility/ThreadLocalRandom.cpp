/*
 * Builds a generator for each thread on its first call and takes its seed from one shared atomic
 * counter.
 */
#include "framework/utility/ThreadLocalRandom.h"

#include <atomic>
#include <cstdint>

#include "engine/core/Random.h"

namespace OrvoFramework {

namespace {
std::atomic<uint32_t>& SeedCounter() {
  static std::atomic<uint32_t> counter{static_cast<uint32_t>(engine::Random::NextU64())};
  return counter;
}
}  // namespace

std::mt19937& ThreadLocalRandom::Current() {
  // fetch_add returns the old count: from a start of 7, the first two threads get seeds 8 and 9.
  thread_local std::mt19937 generator(SeedCounter().fetch_add(1) + 1);
  return generator;
}

}  // namespace OrvoFramework
