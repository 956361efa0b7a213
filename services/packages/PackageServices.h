#pragma once
// The services a content package is given at its start-up, besides the remote addresses
// (BundleAssetInitializer::RemoteServices) and the built-in file query
// (BundleAssetInitializer::QueryBuildinFile):
// - how bundle files are read: offset-protected bundles begin 32 bytes into their file, and
//   stream-scrambled ones are read through BundleStream; loading a bundle from memory is not supported;
// - the delivery query: no file is delivered with the app by other means.
// The package system reads bundles with the same offset and scramble byte (engine/assets/Manifest.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/Manifest.h"

namespace orvo::services {

// A read-only stream over a stream-scrambled bundle file: every byte read is combined with one fixed
// byte by XOR. Opened for reading only; other readers may have the file open at the same time.
class BundleStream {
 public:
  BundleStream(const std::filesystem::path& path, uint8_t key);
  bool IsOpen() const { return in_.is_open() && !failed_; }
  // Up to `count` bytes into `buffer`; the number read, 0 at the end or after a failed read.
  size_t Read(char* buffer, size_t count);
  bool Seek(uint64_t position);
  uint64_t Position() const { return position_; }
  uint64_t Length() const { return length_; }

 private:
  std::ifstream in_;
  uint8_t key_;
  uint64_t position_ = 0;
  uint64_t length_ = 0;
  bool failed_ = false;
};

class GameDecryptionServices {
 public:
  static constexpr size_t ManagedReadBufferSize = 1024;
  static constexpr uint64_t FileOffset = 32;
  static_assert(FileOffset == engine::assets::kBundleDataOffset, "the packer writes the same offset");

  static size_t GetManagedReadBufferSize() { return ManagedReadBufferSize; }
  // Where the bundle data of an offset-protected bundle begins in its file.
  static uint64_t LoadFromFileOffset(const std::string& bundleName, const std::filesystem::path& filePath);
  // Not supported: throws std::logic_error.
  [[noreturn]] static void LoadFromMemory(const std::string& bundleName, const std::string& bytes);
  static std::unique_ptr<BundleStream> LoadFromStream(const std::string& bundleName,
                                                      const std::filesystem::path& filePath);
};

class DefaultDeliveryQueryServices {
 public:
  static bool QueryDeliveryFiles(const std::string& packageName, const std::string& fileName);
  // Not supported: throws std::logic_error.
  [[noreturn]] static std::string GetDeliveryFileInfo(const std::string& packageName, const std::string& fileName);
};

}  // namespace orvo::services
