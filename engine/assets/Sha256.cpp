/*
 * Turns bytes from memory or a file into a SHA-256 digest in hex text. The constructor opens an
 * OpenSSL context, updates feed it in order and HexDigest finishes it, so one hasher gives one
 * digest; the static helpers run that sequence on a hasher of their own.
 */
#include "engine/assets/Sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <stdexcept>

namespace engine::assets {

Sha256::Sha256() {
  auto* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
    // Freeing null is a no-op, so this serves both failures; the destructor does not run when a
    // constructor throws.
    EVP_MD_CTX_free(ctx);
    throw std::runtime_error("SHA-256 context could not be created");
  }
  context_ = ctx;
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void Sha256::Update(const void* data, size_t size) {
  if (size > 0) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), data, size);
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x0a becomes "0a" and a digest keeps its full 64 characters.
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

std::string Sha256::Of(std::string_view bytes) {
  Sha256 hasher;
  hasher.Update(bytes);
  return hasher.HexDigest();
}

std::optional<std::string> Sha256::OfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 hasher;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually falls short and ends the loop, but its bytes still count: 100 KiB is
    // hashed as 65536 and then 36864 bytes.
    hasher.Update(buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets the fail and end flags too, so only the bad flag tells a read error from
  // a finished file.
  if (in.bad()) return std::nullopt;
  return hasher.HexDigest();
}

}  // namespace engine::assets
