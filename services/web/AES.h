#pragma once
// The cipher of the web envelope's payload: AES-256 in ECB mode with PKCS#7 padding, the cipher text
// carried as Base64. The key is a setting of the build (32 ASCII characters whose bytes are the key); the
// web service must use the same one. No state besides the key, so both operations may run on any thread.
#include <optional>
#include <string>

namespace orvo::services {

class AES {
 public:
  // The key in use: the build's unless replaced.
  static std::string key();
  // Replaces the key for this process; an empty text restores the build's.
  static void SetKey(const std::string& key);

  // Base64 of the cipher text of the text's UTF-8 bytes; none for an empty text or when the cipher fails
  // (the cause is logged).
  static std::optional<std::string> Encode(const std::optional<std::string>& data);
  // The plain text; none for an empty text, bad Base64, a wrong key or bad padding (the cause is logged).
  static std::optional<std::string> Decode(const std::optional<std::string>& data);
};

}  // namespace orvo::services
