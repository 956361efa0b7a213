/*
 * Turns texts, streams and files into hash values, with OpenSSL doing MD5, SHA-1 and HMAC-SHA-256
 * and plain integer arithmetic doing MurmurHash3. In-memory and stream digests go through the same
 * start, update and finish steps on a context that frees itself, and come out as lower-case
 * hexadecimal. SHA-1 can re-encode its text first, so the same characters may give different
 * digests under different encodings. HMAC gives Base64 instead, and MurmurHash3 a plain 32-bit
 * number. No running state is kept between calls.
 */
#include "framework/security/Hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/ui/Unicode.h"

namespace OrvoFramework::Utility {

namespace {

struct DigestContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

DigestContext StartDigest(const EVP_MD* md) {
  DigestContext ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) throw std::runtime_error("digest could not be created");
  return ctx;
}

// Ends the computation: the context cannot take more data afterwards without a new init. The
// length comes from the algorithm, 16 bytes for MD5 and 20 for SHA-1.
ByteArray FinishDigest(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) throw std::runtime_error("digest could not be finished");
  return ByteArray(digest, digest + length);
}

ByteArray DigestOf(const EVP_MD* md, const ByteArray& bytes) {
  auto ctx = StartDigest(md);
  // Empty input skips the update and still gives the valid digest of an empty message.
  if (!bytes.empty()) EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size());
  return FinishDigest(ctx.get());
}

std::string DigestOfStream(const EVP_MD* md, std::istream& input) {
  auto ctx = StartDigest(md);
  char buffer[4096];
  while (input) {
    input.read(buffer, sizeof buffer);
    const auto got = input.gcount();
    // The last read usually comes up short and marks the stream as failed, yet its bytes still
    // count. For 5000 bytes the loop adds 4096 and then 904 before the condition ends it.
    if (got > 0) EVP_DigestUpdate(ctx.get(), buffer, static_cast<std::size_t>(got));
  }
  // Reaching the end is normal and sets other flags; only a real read error sets bad.
  if (input.bad()) throw std::ios_base::failure("stream could not be read");
  return Hash::MD5::ToHash(FinishDigest(ctx.get()));
}

}  // namespace

ByteArray EncodeText(std::string_view utf8, TextEncoding encoding) {
  if (encoding == TextEncoding::UTF8) return BytesOf(utf8);
  ByteArray out;
  for (const char32_t cp : engine::ui::DecodeUtf8(utf8)) {
    switch (encoding) {
      case TextEncoding::ASCII:
        // One code point gives one byte, so a character of several UTF-8 bytes becomes a single
        // question mark.
        out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : std::uint8_t('?'));
        break;
      case TextEncoding::Unicode:
      case TextEncoding::BigEndianUnicode: {
        char16_t units[2];
        int count = 1;
        // Code points above 0xFFFF need a surrogate pair. For U+1F600 the offset is 0xF600, its
        // upper ten bits are 0x3D and its lower ten 0x200, which gives D83D DE00.
        if (cp >= 0x10000) {
          units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
          units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
          count = 2;
        } else {
          units[0] = static_cast<char16_t>(cp);
        }
        for (int k = 0; k < count; ++k) {
          const auto lo = static_cast<std::uint8_t>(units[k] & 0xFF);
          const auto hi = static_cast<std::uint8_t>(units[k] >> 8);
          if (encoding == TextEncoding::Unicode) { out.push_back(lo); out.push_back(hi); }
          else { out.push_back(hi); out.push_back(lo); }
        }
        break;
      }
      case TextEncoding::UTF32:
        // The lowest byte goes first: U+20AC becomes AC 20 00 00.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(cp >> shift));
        break;
      case TextEncoding::UTF8:
        break;
    }
  }
  return out;
}

std::string Hash::HMACSha256::Hash(std::string_view message, std::string_view key) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // An empty string_view may hold a null pointer, so empty arguments point at this byte instead.
  // Their length is still passed as zero, so the byte is not read.
  static const unsigned char kEmpty = 0;
  const auto* keyBytes = key.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(key.data());
  const auto* messageBytes = message.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(message.data());
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), messageBytes, message.size(), digest, &length) ==
      nullptr) {
    throw std::runtime_error("HMAC-SHA-256 failed");
  }
  return Base64::Encode(digest, length);
}

std::string Hash::MD5::Hash(std::string_view input) { return ToHash(DigestOf(EVP_md5(), BytesOf(input))); }

std::string Hash::MD5::Hash(std::istream& input) { return DigestOfStream(EVP_md5(), input); }

std::string Hash::MD5::ToHash(const ByteArray& data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(data.size() * 2);
  for (std::uint8_t b : data) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 0x0F]);
  }
  return hex;
}

// Compares the two texts as given and hashes neither, so the first argument has to be a finished
// digest already.
bool Hash::MD5::IsVerify(std::string_view input, std::string_view hash) {
  if (input.size() != hash.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (lower(input[i]) != lower(hash[i])) return false;
  }
  return true;
}

std::string Hash::MD5::FileHash(const std::string& filePath) {
  // Binary mode keeps line endings untouched; a translated text would give another digest on some
  // platforms.
  std::ifstream file(filePath, std::ios::binary);
  if (!file) throw std::ios_base::failure("Could not open file '" + filePath + "'.");
  return DigestOfStream(EVP_md5(), file);
}

std::uint32_t Hash::MurmurHash3::Rotl32(std::uint32_t x, int r) {
  // Keeps the count within 0 to 31, so -1 acts as 31. Zero is handled apart because shifting a
  // 32-bit value by 32 is undefined.
  r &= 31;
  return r == 0 ? x : (x << r) | (x >> (32 - r));
}

std::uint32_t Hash::MurmurHash3::Fmix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bU;
  h ^= h >> 13;
  h *= 0xc2b2ae35U;
  h ^= h >> 16;
  return h;
}

std::uint32_t Hash::MurmurHash3::Hash(std::string_view str, std::uint32_t seed) {
  return Hash(reinterpret_cast<const std::uint8_t*>(str.data()), static_cast<int>(str.size()), seed);
}

std::uint32_t Hash::MurmurHash3::Hash(const std::uint8_t* data, int length, std::uint32_t seed) {
  constexpr std::uint32_t c1 = 0xcc9e2d51U;
  constexpr std::uint32_t c2 = 0x1b873593U;
  // A negative length is treated as empty input, so the result depends on the seed alone.
  if (length < 0) length = 0;
  const int blocks = length / 4;
  std::uint32_t h1 = seed;
  for (int i = 0; i < blocks; ++i) {
    const std::uint8_t* p = data + i * 4;
    // Putting the word together byte by byte makes the result independent of the machine's byte
    // order and of alignment: 01 02 03 04 becomes 0x04030201.
    std::uint32_t k1 = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                       (std::uint32_t(p[3]) << 24);
    k1 *= c1;
    k1 = Rotl32(k1, 15);
    k1 *= c2;
    h1 ^= k1;
    h1 = Rotl32(h1, 13);
    h1 = h1 * 5 + 0xe6546b64U;
  }
  const std::uint8_t* tail = data + blocks * 4;
  std::uint32_t k1 = 0;
  // Handles the one to three bytes left after the blocks. A length of 7 leaves three, and the
  // cases fall through so that all of them are in k1 before it is mixed once.
  switch (length & 3) {
    case 3: k1 ^= std::uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k1 ^= std::uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
      k1 ^= tail[0];
      k1 *= c1;
      k1 = Rotl32(k1, 15);
      k1 *= c2;
      h1 ^= k1;
  }
  // Without the length, an empty input and a single zero byte would hash alike, since a zero tail
  // changes nothing in h1.
  h1 ^= static_cast<std::uint32_t>(length);
  return Fmix32(h1);
}

std::string Hash::Sha1::Hash(std::string_view content) { return Hash(content, TextEncoding::UTF8); }

std::string Hash::Sha1::Hash(std::string_view content, TextEncoding encode) {
  return MD5::ToHash(DigestOf(EVP_sha1(), EncodeText(content, encode)));
}

}  // namespace OrvoFramework::Utility
