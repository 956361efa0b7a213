#pragma once
// The string cipher of the stored app configuration: AES-256-CBC with PKCS#7 padding and a fixed
// initialisation vector, the cipher text carried as Base64. The key and the vector are settings of the
// build (Base64 of 32 and 16 bytes); the stored files depend on this exact format. No state besides the
// two settings, so both operations may run on any thread.
#include <stdexcept>
#include <string>

namespace orvo::services {

// Raised when a text cannot be deciphered (not Base64, bad padding, wrong key) or a setting is unusable.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CryptoUtil {
 public:
  // Base64 of the cipher text of the UTF-8 bytes of `plainText`.
  static std::string EncryptString(const std::string& plainText);
  // The plain text; throws CryptoError when it cannot be deciphered. A plain text that starts with a
  // UTF-16 or UTF-32 byte-order mark is converted to UTF-8; a UTF-8 mark is dropped.
  static std::string DecryptString(const std::string& cipherText);

  // The settings in use (the build's unless replaced).
  static std::string KeyHex();
  static std::string IvHex();
  // Replaces the key and vector for this process (both Base64); empty texts restore the build's.
  static void SetKeys(const std::string& keyBase64, const std::string& ivBase64);

  // The engine's strict Base64 (RFC 4648 alphabet with padding, no white space); FromBase64 throws
  // CryptoError, naming what is wrong, on anything else.
  static std::string FromBase64(const std::string& text);
  static std::string ToBase64(const std::string& bytes);
};

}  // namespace orvo::services
