#pragma once
// Two process-wide random generators for sub-games, RandomHelper and Utility::Random. Each is seeded
// from the engine's random source when first used (a fixed engine seed reproduces their draws) and
// SetSeed replaces it. Main thread only.
#include <cstdint>
#include <span>

namespace OrvoFramework {

class RandomHelper {
 public:
  static void SetSeed(int seed);
  // From lower (included) to upper (excluded); lower when upper is not above it.
  static int Next(int lower, int upper);
  // Next(0, 100000) / 100000: 0 to 0.99999 in steps of 0.00001.
  static double Next();
  // Eight random bytes read as a little-endian number.
  static uint64_t NextUInt64();
  static int64_t NextInt64();
};

namespace Utility {

class Random {
 public:
  static void SetSeed(int seed);
  // 0 (included) to 2147483647 (excluded).
  static int GetRandom();
  // 0 (included) to maxValue (excluded); 0 when maxValue is not above 0.
  static int GetRandom(int maxValue);
  // minValue (included) to maxValue (excluded); minValue when maxValue is not above it.
  static int GetRandom(int minValue, int maxValue);
  // 0 (included) to 1 (excluded).
  static double GetRandomDouble();
  static void GetRandomBytes(std::span<uint8_t> buffer);
};

// Process-unique ids: each counter starts at the whole seconds from 2024-01-01 00:00:00 UTC to its first
// use and gives one more on every call. Safe from any thread.
class IdGenerator {
 public:
  static int64_t GetNextUniqueId();
  static int32_t GetNextUniqueIntId();
  // Whole seconds from 2024-01-01 00:00:00 UTC to now.
  static int64_t SecondsSinceStart();
};

}  // namespace Utility
}  // namespace OrvoFramework
