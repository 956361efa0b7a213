/*
 * Serialises assets into one bundle string in two passes: the header and index first, then the
 * asset bytes. Both passes must walk the entries in the same order, or the offsets in the index
 * would point at other assets' data.
 */
#include "engine/assets/BundleWriter.h"

namespace engine::assets {
namespace {

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string BundleWriter::Build(const std::vector<BundleEntry>& entries, Decryption kind,
                                uint8_t scrambleKey) {
  std::string out;
  if (kind == Decryption::Offset) out.assign(kBundleDataOffset, '\0');
  const size_t start = out.size();
  out += "ORVB";
  PutU32(out, 1);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  uint64_t offset = 0;
  for (const BundleEntry& entry : entries) {
    PutU32(out, static_cast<uint32_t>(entry.address.size()));
    out += entry.address;
    PutU64(out, offset);
    PutU64(out, entry.bytes.size());
    // Sizes 5, 0 and 7 get the offsets 0, 5 and 5.
    offset += entry.bytes.size();
  }
  for (const BundleEntry& entry : entries) out += entry.bytes;
  if (kind == Decryption::Xor) {
    // Done last, so that header and index are scrambled as well as the assets.
    for (size_t i = start; i < out.size(); ++i)
      out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ scrambleKey);
  }
  return out;
}

}  // namespace engine::assets
