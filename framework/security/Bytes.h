#pragma once
// Byte arrays of the framework's digests and ciphers, and their Base64 text form.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace OrvoFramework::Utility {

using ByteArray = std::vector<std::uint8_t>;

// A text that should have been Base64 and is not.
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Base64 {
 public:
  static std::string Encode(const std::uint8_t* data, std::size_t size);
  static std::string Encode(const ByteArray& bytes) { return Encode(bytes.data(), bytes.size()); }
  // The engine's codec (standard alphabet with padding) over the text without its white space, which is
  // skipped. Anything else raises FormatException.
  static ByteArray Decode(std::string_view text);
};

inline ByteArray BytesOf(std::string_view text) { return ByteArray(text.begin(), text.end()); }
inline std::string TextOf(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace OrvoFramework::Utility
