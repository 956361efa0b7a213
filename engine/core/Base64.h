#pragma once
// Base64 text of bytes: the standard alphabet of RFC 4648 ("+" and "/") with "=" padding and no line
// breaks. Bytes are carried in std::string.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // The bytes of a strict Base64 text: a length that is a multiple of 4, alphabet characters only and at
  // most two "=" at the very end. Anything else (white space included) gives none, and `why`, when given,
  // says what is wrong ("its length is not a multiple of 4", "padding inside the text", "a character
  // outside the alphabet"). The empty text gives no bytes.
  static std::optional<std::string> Decode(std::string_view text, std::string* why = nullptr);
};

}  // namespace engine
