#pragma once
// Utility::Encryption: XOR masking with a repeating code, a password-based AES-256-CBC cipher, and RSA and
// DSA keys exchanged as XML key-value texts (RSAKeyValue, DSAKeyValue) with Base64 big-endian numbers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace OrvoFramework::Utility {

class Encryption {
 public:
  static constexpr int QuickEncryptLength = 220;

  // Masking changes byte i with code[i % code length], i counted from the start of the array. A null array
  // does nothing (the copying forms give null); a null code raises "Code is invalid.", an empty one "Code
  // length is invalid.", a range outside the array "Start index or length is invalid."
  static std::optional<ByteArray> GetQuickXorBytes(const ByteArray* bytes, const ByteArray* code);
  static void GetQuickSelfXorBytes(ByteArray* bytes, const ByteArray* code);
  static std::optional<ByteArray> GetXorBytes(const ByteArray* bytes, const ByteArray* code);
  static void GetSelfXorBytes(ByteArray* bytes, const ByteArray* code);
  static std::optional<ByteArray> GetXorBytes(const ByteArray* bytes, int startIndex, int length,
                                              const ByteArray* code);
  static void GetSelfXorBytes(ByteArray* bytes, int startIndex, int length, const ByteArray* code);

  // AES-256-CBC with PKCS #7 padding, its key derived from a password text and the configured salt, with
  // the configured initialisation vector. Empty input raises std::invalid_argument "明文不得为空" /
  // "密文不得为空", an empty key "密钥不得为空"; cipher errors (a wrong key's padding) raise
  // std::runtime_error.
  class Aes {
   public:
    static ByteArray AESEncrypt(const ByteArray& EncryptByte, std::string_view EncryptKey);
    static std::string AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey);
    static ByteArray AESDecrypt(const ByteArray& DecryptByte, std::string_view DecryptKey);
    static std::string AESDecrypt(std::string_view DecryptString, std::string_view DecryptKey);

    // The initialisation vector and salt (16 bytes each). They default to the build's configured values;
    // a deployment may set its own before first use. Other lengths raise std::invalid_argument.
    static void SetParameters(const ByteArray& iv, const ByteArray& salt);
    static ByteArray InitializationVector();
    static ByteArray Salt();
    // The 32-byte key the cipher uses for a password text.
    static ByteArray DeriveKey(std::string_view password);
  };

  class Key;  // an OpenSSL key pair or public key

  class Rsa {
   public:
    explicit Rsa(std::shared_ptr<Key> rsa);
    // Raises std::invalid_argument for a text that is no RSA key.
    explicit Rsa(std::string_view key);

    // A new 1024-bit pair: "privateKey" and "publicKey" XML texts.
    static std::map<std::string, std::string> Make();

    static ByteArray RSAEncrypt(std::string_view publicKey, const ByteArray& content);
    static std::string RSAEncrypt(std::string_view publicKey, std::string_view content);
    static ByteArray RSADecrypt(std::string_view privateKey, const ByteArray& content);
    static std::string RSADecrypt(std::string_view privateKey, std::string_view content);
    ByteArray Encrypt(const ByteArray& content) const;
    std::string Encrypt(std::string_view content) const;
    ByteArray Decrypt(const ByteArray& content) const;
    std::string Decrypt(std::string_view content) const;

    // PKCS #1 v1.5 over SHA-1. A failure (a bad or public-only key) gives no signature; the text forms then
    // raise ArgumentNullException, having nothing to encode.
    static std::optional<ByteArray> RSASignData(const ByteArray& dataToSign, std::string_view privateKey);
    static std::string RSASignData(std::string_view dataToSign, std::string_view privateKey);
    std::optional<ByteArray> SignData(const ByteArray& dataToSign) const;
    std::string SignData(std::string_view dataToSign) const;

    // True only for a valid signature. The static text form decodes the signature first, so a text that is
    // no Base64 raises FormatException; the instance text form gives false.
    static bool RSAVerifyData(const ByteArray& dataToVerify, const ByteArray& signedData, std::string_view publicKey);
    static bool RSAVerifyData(std::string_view dataToVerify, std::string_view signedData, std::string_view publicKey);
    bool VerifyData(const ByteArray& dataToVerify, const ByteArray& signedData) const;
    bool VerifyData(std::string_view dataToVerify, std::string_view signedData) const;

   private:
    std::shared_ptr<Key> _rsa;
  };

  class Dsa {
   public:
    explicit Dsa(std::shared_ptr<Key> dsa);
    explicit Dsa(std::string_view key);

    // A new 1024-bit key: "privatekey" and "publickey" XML texts.
    static std::map<std::string, std::string> Make();

    // DSA over SHA-1; the signature is r and s, 20 bytes each, big-endian. Failures as for Rsa.
    static std::optional<ByteArray> DSASignData(const ByteArray& dataToSign, std::string_view privateKey);
    static std::string DSASignData(std::string_view dataToSign, std::string_view privateKey);
    std::optional<ByteArray> SignData(const ByteArray& dataToSign) const;
    std::string SignData(std::string_view dataToSign) const;

    // The key text's public part suffices.
    static bool DSAVerifyData(const ByteArray& dataToVerify, const ByteArray& signedData, std::string_view privateKey);
    static bool DSAVerifyData(std::string_view dataToVerify, std::string_view signedData, std::string_view privateKey);
    bool VerifyData(const ByteArray& dataToVerify, const ByteArray& signedData) const;
    bool VerifyData(std::string_view dataToVerify, std::string_view signedData) const;

   private:
    std::shared_ptr<Key> _dsa;
  };
};

}  // namespace OrvoFramework::Utility
