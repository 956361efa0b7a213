#pragma once
// Utility::Hash: text forms of HMAC-SHA-256, MD5, MurmurHash3 (x86, 32-bit) and SHA-1.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace OrvoFramework::Utility {

// How a UTF-8 text becomes bytes before hashing.
enum class TextEncoding { UTF8, ASCII, Unicode, BigEndianUnicode, UTF32 };
// ASCII turns every non-ASCII character into "?"; Unicode is UTF-16 little-endian; UTF32 little-endian.
ByteArray EncodeText(std::string_view utf8, TextEncoding encoding);

class Hash {
 public:
  class HMACSha256 {
   public:
    // Base64 of HMAC-SHA-256 over the message's bytes, keyed with the key's bytes.
    static std::string Hash(std::string_view message, std::string_view key);
  };

  class MD5 {
   public:
    static std::string Hash(std::string_view input);
    // The stream's remaining bytes.
    static std::string Hash(std::istream& input);
    // Lower-case hexadecimal, two digits a byte.
    static std::string ToHash(const ByteArray& data);
    // Equal texts, letter case ignored (ASCII letters only).
    static bool IsVerify(std::string_view input, std::string_view hash);
    // Raises std::ios_base::failure when the file cannot be read.
    static std::string FileHash(const std::string& filePath);
  };

  class MurmurHash3 {
   public:
    static std::uint32_t Hash(std::string_view str, std::uint32_t seed);
    static std::uint32_t Hash(const std::uint8_t* data, int length, std::uint32_t seed);
    static std::uint32_t Rotl32(std::uint32_t x, int r);
    static std::uint32_t Fmix32(std::uint32_t h);
  };

  class Sha1 {
   public:
    static std::string Hash(std::string_view content);
    static std::string Hash(std::string_view content, TextEncoding encode);
  };
};

}  // namespace OrvoFramework::Utility
