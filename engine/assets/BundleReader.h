#pragma once
// Reads assets out of a bundle file written by BundleWriter, through the decryption kind the manifest
// names: plain, offset-protected (data starts at kBundleDataOffset) or stream-scrambled (every byte
// XOR the scramble key). Only the index is read on open; asset bytes are read on request.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Manifest.h"

namespace engine::assets {

class BundleReader {
 public:
  // Null (and a log line) when the file is missing, damaged or read with the wrong kind.
  static std::unique_ptr<BundleReader> Open(const std::filesystem::path& path, Decryption kind,
                                            uint8_t scrambleKey = kDefaultScrambleKey);

  const std::vector<std::string>& Addresses() const { return addresses_; }
  bool Contains(std::string_view address) const;
  // The asset's bytes; none (and a log line) when the address is not in the bundle or the read fails.
  std::optional<std::string> Read(std::string_view address);

 private:
  struct Entry {
    uint64_t offset = 0;
    uint64_t size = 0;
  };
  BundleReader() = default;
  bool ReadAt(uint64_t position, char* out, size_t size);
  bool Load();

  std::filesystem::path path_;
  std::ifstream in_;
  uint64_t base_ = 0;  // file offset of the bundle data
  uint64_t fileSize_ = 0;
  uint64_t dataStart_ = 0;  // offset of the asset bytes inside the bundle data
  uint8_t key_ = 0;
  std::vector<std::string> addresses_;
  std::vector<Entry> entries_;
};

}  // namespace engine::assets
