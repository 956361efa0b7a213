/*
 * Reads XOR-scrambled bundle files and gives the fixed answers a package needs about bundle
 * offsets and delivery. BundleStream measures the file once at opening, then Read and Seek keep
 * position_ in step with the file. LoadFromStream returns a stream even when the file did not
 * open, so a caller has to test IsOpen.
 */
#include "services/packages/PackageServices.h"

#include <stdexcept>

#include "services/packages/BundleAssetInitializer.h"

namespace orvo::services {

BundleStream::BundleStream(const std::filesystem::path& path, uint8_t key) : key_(key) {
  in_.open(path, std::ios::binary);
  if (!in_.is_open()) return;
  in_.seekg(0, std::ios::end);
  const auto end = in_.tellg();
  in_.seekg(0, std::ios::beg);
  // tellg gives -1 on failure; failed_ then makes IsOpen false although the file itself is open.
  if (end < 0) {
    failed_ = true;
    return;
  }
  length_ = static_cast<uint64_t>(end);
}

size_t BundleStream::Read(char* buffer, size_t count) {
  if (!IsOpen() || count == 0 || position_ >= length_) return 0;
  in_.read(buffer, static_cast<std::streamsize>(count));
  const auto got = in_.gcount();
  if (got <= 0) {
    failed_ = true;
    return 0;
  }
  // Reading past the end sets failbit as well as eofbit, and with failbit left on the next Seek
  // would mark the stream as failed.
  in_.clear();  // a short read at the end is not a failure
  const auto read = static_cast<size_t>(got);
  // The same byte applies at every position, so decoding works from wherever Seek landed.
  for (size_t i = 0; i < read; ++i) buffer[i] = static_cast<char>(static_cast<uint8_t>(buffer[i]) ^ key_);
  position_ += read;
  return read;
}

bool BundleStream::Seek(uint64_t position) {
  // A position equal to the length is accepted; the next Read then returns 0.
  if (!IsOpen() || position > length_) return false;
  in_.seekg(static_cast<std::streamoff>(position), std::ios::beg);
  if (!in_) {
    failed_ = true;
    return false;
  }
  position_ = position;
  return true;
}

uint64_t GameDecryptionServices::LoadFromFileOffset(const std::string&, const std::filesystem::path&) {
  return FileOffset;
}

void GameDecryptionServices::LoadFromMemory(const std::string& bundleName, const std::string&) {
  throw std::logic_error("not implemented: loading the bundle " + bundleName + " from memory");
}

std::unique_ptr<BundleStream> GameDecryptionServices::LoadFromStream(const std::string&,
                                                                     const std::filesystem::path& filePath) {
  return std::make_unique<BundleStream>(filePath, BundleAssetInitializer::kBundleStreamKey);
}

bool DefaultDeliveryQueryServices::QueryDeliveryFiles(const std::string&, const std::string&) { return false; }

std::string DefaultDeliveryQueryServices::GetDeliveryFileInfo(const std::string& packageName,
                                                              const std::string& fileName) {
  throw std::logic_error("not implemented: delivery information of " + packageName + "/" + fileName);
}

}  // namespace orvo::services
