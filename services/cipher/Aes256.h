#pragma once
// AES-256 with PKCS#7 padding over a byte string, the one cipher step of the configuration cipher and
// the web envelope.
#include <string>

namespace orvo::services {

enum class Aes256Mode { Cbc, Ecb };

// Enciphers or deciphers `input` with the 32-byte `key`; CBC takes the 16-byte `iv`, ECB none (pass an
// empty one). Throws CryptoError when the cipher cannot start or run, or a deciphered text's padding is
// wrong. The caller checks the key's and the vector's lengths.
std::string RunAes256(Aes256Mode mode, const std::string& key, const std::string& iv, const std::string& input,
                      bool encrypt);

}  // namespace orvo::services
