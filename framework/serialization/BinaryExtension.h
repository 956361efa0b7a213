#pragma once
// Compact integers for binary bodies: seven bits a byte, least significant group first, the top bit set
// while more bytes follow. Negative values go through their two's-complement pattern (always the largest
// size). A read past 5 (32-bit) or 10 (64-bit) bytes raises std::runtime_error "7 bit encoded int is invalid.".
#include <cstdint>

#include "framework/serialization/BinaryStream.h"

namespace OrvoFramework {

class BinaryExtension {
 public:
  static void Write7BitEncodedInt32(BinaryWriter& writer, std::int32_t value);
  static std::int32_t Read7BitEncodedInt32(BinaryReader& reader);
  static void Write7BitEncodedUInt32(BinaryWriter& writer, std::uint32_t value);
  static std::uint32_t Read7BitEncodedUInt32(BinaryReader& reader);
  static void Write7BitEncodedInt64(BinaryWriter& writer, std::int64_t value);
  static std::int64_t Read7BitEncodedInt64(BinaryReader& reader);
  static void Write7BitEncodedUInt64(BinaryWriter& writer, std::uint64_t value);
  static std::uint64_t Read7BitEncodedUInt64(BinaryReader& reader);
};

}  // namespace OrvoFramework
