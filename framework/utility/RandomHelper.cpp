/*
 * Draws random numbers from two separate generators and hands out ids from two atomic counters.
 * Both random classes use the same Draw for integer ranges but pass their own generator, so
 * reseeding one leaves the other's sequence alone. Generators and counters are created on first
 * use.
 */
#include "framework/utility/RandomHelper.h"

#include <atomic>
#include <chrono>
#include <random>

#include "engine/core/Random.h"

namespace OrvoFramework {

namespace {

std::mt19937& HelperGenerator() {
  static std::mt19937 generator = engine::Random::MakeGenerator();
  return generator;
}

std::mt19937& UtilityGenerator() {
  static std::mt19937 generator = engine::Random::MakeGenerator();
  return generator;
}

int Draw(std::mt19937& generator, int lower, int upper) {
  // An empty or reversed range returns lower without advancing the generator.
  if (upper <= lower) return lower;
  // The distribution includes both of its ends, so upper is lowered by one: 1 and 7 draw 1 to 6.
  std::uniform_int_distribution<int64_t> range(lower, int64_t{upper} - 1);
  return static_cast<int>(range(generator));
}

uint64_t DrawU64(std::mt19937& generator) {
  uint64_t value = 0;
  // Each call uses eight draws and keeps the low 8 bits of each, the first draw becoming the
  // lowest byte.
  for (int i = 0; i < 8; ++i) value |= uint64_t{static_cast<uint8_t>(generator() & 0xFF)} << (8 * i);
  return value;
}

}  // namespace

void RandomHelper::SetSeed(int seed) { HelperGenerator().seed(static_cast<uint32_t>(seed)); }
int RandomHelper::Next(int lower, int upper) { return Draw(HelperGenerator(), lower, upper); }
double RandomHelper::Next() { return Next(0, 100000) / 100000.0; }
uint64_t RandomHelper::NextUInt64() { return DrawU64(HelperGenerator()); }
int64_t RandomHelper::NextInt64() { return static_cast<int64_t>(DrawU64(HelperGenerator())); }

namespace Utility {

void Random::SetSeed(int seed) { UtilityGenerator().seed(static_cast<uint32_t>(seed)); }
int Random::GetRandom() { return Draw(UtilityGenerator(), 0, 2147483647); }
int Random::GetRandom(int maxValue) { return Draw(UtilityGenerator(), 0, maxValue); }
int Random::GetRandom(int minValue, int maxValue) { return Draw(UtilityGenerator(), minValue, maxValue); }
double Random::GetRandomDouble() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(UtilityGenerator());
}
void Random::GetRandomBytes(std::span<uint8_t> buffer) {
  for (uint8_t& b : buffer) b = static_cast<uint8_t>(UtilityGenerator()() & 0xFF);
}

int64_t IdGenerator::SecondsSinceStart() {
  using namespace std::chrono;
  constexpr auto kStart = sys_days{year{2024} / January / day{1}};
  return duration_cast<seconds>(system_clock::now() - kStart).count();
}

namespace {
std::atomic<int64_t>& LongCounter() {
  // Initialised once even if several threads arrive together. Starting from elapsed seconds puts a
  // later run's ids above an earlier run's, provided the clock is not set back and ids average
  // under one per second.
  static std::atomic<int64_t> counter{IdGenerator::SecondsSinceStart()};
  return counter;
}
std::atomic<int32_t>& IntCounter() {
  static std::atomic<int32_t> counter{static_cast<int32_t>(IdGenerator::SecondsSinceStart())};
  return counter;
}
}  // namespace

// fetch_add returns the old value, so adding 1 yields the value just stored, and no two calls
// share it.
int64_t IdGenerator::GetNextUniqueId() { return LongCounter().fetch_add(1) + 1; }
int32_t IdGenerator::GetNextUniqueIntId() {
  // Wraps around instead of overflowing (signed overflow would be undefined).
  return static_cast<int32_t>(static_cast<uint32_t>(IntCounter().fetch_add(1)) + 1u);
}

}  // namespace Utility
}  // namespace OrvoFramework
