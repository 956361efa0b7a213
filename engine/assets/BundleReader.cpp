/*
 * Opens a bundle file, checks its whole index and then serves single assets by address. Open
 * derives the start of the data and the key from the decryption kind, Load parses the index into
 * two sorted parallel arrays, and Read finds an address there and fetches its bytes. Every read
 * goes through ReadAt, which moves the one shared stream, so two threads must not read from the
 * same reader at once.
 */
#include "engine/assets/BundleReader.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::assets {
namespace {

constexpr uint32_t kMaxEntries = 1'000'000;
constexpr uint32_t kMaxAddressBytes = 4096;

uint64_t LittleEndian(const char* bytes, int count) {
  uint64_t value = 0;
  // Goes from the last byte, the most significant, to the first: 2C 01 00 00 gives 0x12C, which is
  // 300. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return value;
}

}  // namespace

std::unique_ptr<BundleReader> BundleReader::Open(const std::filesystem::path& path, Decryption kind,
                                                 uint8_t scrambleKey) {
  std::unique_ptr<BundleReader> reader(new BundleReader());
  reader->path_ = path;
  reader->base_ = kind == Decryption::Offset ? kBundleDataOffset : 0;
  // Zero stands for "not scrambled": ReadAt then skips its XOR loop.
  reader->key_ = kind == Decryption::Xor ? scrambleKey : 0;
  std::error_code error;
  reader->fileSize_ = std::filesystem::file_size(path, error);
  if (error) {
    Log::Error("bundle " + path.string() + " cannot be opened: " + error.message());
    return nullptr;
  }
  reader->in_.open(path, std::ios::binary);
  if (!reader->in_ || !reader->Load()) return nullptr;
  return reader;
}

bool BundleReader::ReadAt(uint64_t position, char* out, size_t size) {
  // The position counts from base_, not from the start of the file. The first test catches a sum
  // that wraps past 64 bits.
  if (position + size < position || base_ + position + size > fileSize_) return false;
  // An earlier short read leaves the stream in a failed state, in which the seek and the read
  // would do nothing.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(base_ + position));
  in_.read(out, static_cast<std::streamsize>(size));
  if (static_cast<size_t>(in_.gcount()) != size) return false;
  if (key_ != 0) {
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ key_);
  }
  return true;
}

bool BundleReader::Load() {
  auto damaged = [this](const std::string& why) {
    Log::Error("bundle " + path_.string() + " is damaged or read with the wrong decryption: " + why);
    return false;
  };
  char header[12];
  if (!ReadAt(0, header, sizeof header)) return damaged("too short");
  if (std::string_view(header, 4) != "ORVB") return damaged("no bundle signature");
  if (LittleEndian(header + 4, 4) != 1) return damaged("unknown format");
  const uint64_t count = LittleEndian(header + 8, 4);
  if (count > kMaxEntries) return damaged("entry count out of range");
  // Every entry takes at least its length, offset and size fields: a count the file cannot hold is
  // refused before anything is set aside for it.
  constexpr uint64_t kSmallestEntry = 4 + 16;
  // The subtraction cannot go below zero, because reading the header has proved that it fits. A
  // plain file of 100 bytes leaves 88 after the header, room for at most 4 entries of 20 bytes.
  if (count > (fileSize_ - base_ - sizeof header) / kSmallestEntry)
    return damaged("more entries than the file holds");

  uint64_t position = sizeof header;
  std::vector<std::pair<std::string, Entry>> index;
  index.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    char lengthBytes[4];
    if (!ReadAt(position, lengthBytes, 4)) return damaged("index cut short");
    const uint64_t length = LittleEndian(lengthBytes, 4);
    if (length > kMaxAddressBytes) return damaged("address length out of range");
    position += 4;
    std::string address(static_cast<size_t>(length), '\0');
    char place[16];
    if (!ReadAt(position, address.data(), address.size()) || !ReadAt(position + length, place, sizeof place))
      return damaged("index cut short");
    position += length + sizeof place;
    index.push_back({std::move(address), Entry{LittleEndian(place, 8), LittleEndian(place + 8, 8)}});
  }
  dataStart_ = position;
  const uint64_t dataBytes = fileSize_ - base_ - dataStart_;
  for (const auto& [address, entry] : index) {
    // Subtracting instead of adding offset and size avoids an overflow. With 100 data bytes,
    // offset 90 and size 20 are refused, as 20 exceeds the 10 left.
    if (entry.offset > dataBytes || entry.size > dataBytes - entry.offset)
      return damaged("asset outside the file");
  }
  // The binary searches in Contains and Read need this order, and it puts equal addresses side by
  // side for the duplicate check.
  std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < index.size(); ++i)
    if (index[i].first == index[i - 1].first) return damaged("address listed twice");
  for (auto& [address, entry] : index) {
    // An address and its entry share the same position in both vectors; Read relies on that.
    addresses_.push_back(std::move(address));
    entries_.push_back(entry);
  }
  return true;
}

bool BundleReader::Contains(std::string_view address) const {
  return std::binary_search(addresses_.begin(), addresses_.end(), address);
}

std::optional<std::string> BundleReader::Read(std::string_view address) {
  auto it = std::lower_bound(addresses_.begin(), addresses_.end(), address);
  if (it == addresses_.end() || *it != address) {
    Log::Error("bundle " + path_.string() + " holds no asset " + std::string(address));
    return std::nullopt;
  }
  const Entry& entry = entries_[static_cast<size_t>(it - addresses_.begin())];
  // An asset of size zero yields an empty string, which differs from the nullopt of a failure.
  std::string bytes(static_cast<size_t>(entry.size), '\0');
  if (!ReadAt(dataStart_ + entry.offset, bytes.data(), bytes.size())) {
    Log::Error("bundle " + path_.string() + ": asset " + std::string(address) + " cannot be read");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine::assets
