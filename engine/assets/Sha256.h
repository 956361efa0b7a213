#pragma once
// Incremental SHA-256 (OpenSSL), with lower-case hex output as the manifest stores it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::assets {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, size_t size);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // Finishes the digest; the hasher must not be updated afterwards.
  std::string HexDigest();

  static std::string Of(std::string_view bytes);
  // Empty when the file cannot be read.
  static std::optional<std::string> OfFile(const std::filesystem::path& path);

 private:
  void* context_ = nullptr;  // EVP_MD_CTX, kept opaque so users need no OpenSSL headers
};

}  // namespace engine::assets
