/*
 * Computes MD5 digests with OpenSSL's EVP interface in three steps: Begin prepares a context, the
 * caller feeds it bytes, and Finish closes it and formats the result. The context is owned by a
 * smart pointer, so early returns free it.
 */
#include "shell/network/MD5Utils.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace orvo::shell {

namespace {
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

// Null covers both a failed allocation and an MD5 that OpenSSL refuses to start, so callers need a
// single test.
Context Begin() {
  Context context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return nullptr;
  return context;
}

// The high half of each byte comes first and leading zeros stay: byte 10 gives "0a", so 16 bytes
// always make 32 digits.
std::string Hex(const unsigned char* digest, unsigned length) {
  static const char* kHex = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string Finish(EVP_MD_CTX* context) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) return {};
  return Hex(digest.data(), length);
}
}  // namespace

std::string MD5Utils::GetMD5FromString(std::string_view text) { return GetMD5FromBytes(text); }

std::string MD5Utils::GetMD5FromBytes(std::string_view bytes) {
  Context context = Begin();
  if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) {
    engine::Log::Error("MD5 is not available");
    // An empty result means failure; empty input still has a digest of 32 digits.
    return {};
  }
  return Finish(context.get());
}

std::optional<std::string> MD5Utils::GetMD5FromFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing. A directory is
  // refused here as well.
  if (!std::filesystem::is_regular_file(path, error)) {
    engine::Log::Error("文件不存在：" + path.string());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  Context context = Begin();
  if (!in || !context) {
    engine::Log::Error(std::string("读取文件失败：") + std::strerror(errno));
    return std::nullopt;
  }
  std::array<char, 64 * 1024> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    const auto got = in.gcount();
    // The last read is usually short and sets the end-of-file and fail flags, yet its bytes still
    // count, so they are hashed before the loop tests the stream. A file of 100000 bytes arrives
    // as 65536 and then 34464.
    if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1) break;
  }
  if (in.bad() || !in.eof()) {
    engine::Log::Error(std::string("读取文件失败：") + std::strerror(errno));
    return std::nullopt;
  }
  return Finish(context.get());
}

}  // namespace orvo::shell
