/*
 * Converts integers to and from seven-bit groups through one shared pair of 64-bit loops,
 * WriteBits and ReadBits. The public methods differ just in the casts around those loops and in
 * the shift limit that bounds a read. Both widths share one byte format, so a reader must know
 * which width was written.
 */
#include "framework/serialization/BinaryExtension.h"

#include <stdexcept>

namespace OrvoFramework {

namespace {

// Emits low groups first: 300 leaves 0x2C with the top bit set, 0xAC, and then 300 >> 7 = 2,
// giving AC 02. Zero skips the loop and still takes one byte.
void WriteBits(BinaryWriter& writer, std::uint64_t value) {
  while (value >= 0x80) {
    writer.Write(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  writer.Write(static_cast<std::uint8_t>(value));
}

// Bits past the width are dropped; `limit` is the shift that may not be reached before a byte is read.
std::uint64_t ReadBits(BinaryReader& reader, int limit) {
  std::uint64_t value = 0;
  int shift = 0;
  std::uint8_t b = 0;
  do {
    // A limit of 35 admits shifts 0 to 28, so a sixth byte is refused before it is consumed.
    if (shift >= limit) throw std::runtime_error("7 bit encoded int is invalid.");
    b = reader.ReadByte();
    if (shift < 64) value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    shift += 7;
  } while ((b & 0x80) != 0);
  return value;
}

}  // namespace

void BinaryExtension::Write7BitEncodedInt32(BinaryWriter& writer, std::int32_t value) {
  // Going through uint32_t stops sign extension: -1 takes five bytes, where a direct widening to
  // 64 bits would take ten.
  WriteBits(writer, static_cast<std::uint32_t>(value));
}
std::int32_t BinaryExtension::Read7BitEncodedInt32(BinaryReader& reader) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBits(reader, 35)));
}
void BinaryExtension::Write7BitEncodedUInt32(BinaryWriter& writer, std::uint32_t value) { WriteBits(writer, value); }
std::uint32_t BinaryExtension::Read7BitEncodedUInt32(BinaryReader& reader) {
  return static_cast<std::uint32_t>(ReadBits(reader, 35));
}
void BinaryExtension::Write7BitEncodedInt64(BinaryWriter& writer, std::int64_t value) {
  WriteBits(writer, static_cast<std::uint64_t>(value));
}
std::int64_t BinaryExtension::Read7BitEncodedInt64(BinaryReader& reader) {
  return static_cast<std::int64_t>(ReadBits(reader, 70));
}
void BinaryExtension::Write7BitEncodedUInt64(BinaryWriter& writer, std::uint64_t value) { WriteBits(writer, value); }
std::uint64_t BinaryExtension::Read7BitEncodedUInt64(BinaryReader& reader) { return ReadBits(reader, 70); }

}  // namespace OrvoFramework
