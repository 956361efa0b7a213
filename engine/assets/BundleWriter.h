#pragma once
// Builds bundle files. Layout of the bundle data (all integers little-endian):
//   "ORVB" | u32 format (1) | u32 entry count
//   per entry: u32 address length | address bytes | u64 data offset | u64 data size
//   the assets' bytes, concatenated (offsets count from the first byte after the index)
// An offset-protected file puts kBundleDataOffset leading bytes before that; a stream-scrambled file
// stores every byte XOR the scramble key.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Manifest.h"

namespace engine::assets {

struct BundleEntry {
  std::string address;  // byte-exact
  std::string bytes;
};

class BundleWriter {
 public:
  // Entries are written in the order given; callers sort them for deterministic output.
  static std::string Build(const std::vector<BundleEntry>& entries, Decryption kind,
                           uint8_t scrambleKey = kDefaultScrambleKey);
};

}  // namespace engine::assets
