/*
 * Passes a whole string through OpenSSL's AES-256 in one update and one final step, in either
 * direction, and returns exactly the bytes produced.
 */
#include "services/cipher/Aes256.h"

#include <openssl/evp.h>

#include "services/cipher/CryptoUtil.h"

namespace orvo::services {

namespace {

// The destructor frees the context on every way out, including the throws in RunAes256.
struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string RunAes256(Aes256Mode mode, const std::string& key, const std::string& iv, const std::string& input,
                      bool encrypt) {
  CipherContext c;
  if (!c.ctx) throw CryptoError("no cipher context");
  const EVP_CIPHER* cipher = mode == Aes256Mode::Cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
  if (EVP_CipherInit_ex(c.ctx, cipher, nullptr, Bytes(key), mode == Aes256Mode::Cbc ? Bytes(iv) : nullptr,
                        encrypt ? 1 : 0) != 1)
    throw CryptoError("cipher start failed");
  // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes become 16, and 16 become 32.
  std::string out(input.size() + 16, '\0');
  auto* buffer = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  if (EVP_CipherUpdate(c.ctx, buffer, &written, Bytes(input), static_cast<int>(input.size())) != 1)
    throw CryptoError("cipher failed");
  int total = written;
  // Writes behind the update's output. When deciphering, this is the step that checks the padding.
  if (EVP_CipherFinal_ex(c.ctx, buffer + total, &written) != 1)
    throw CryptoError(encrypt ? "cipher failed" : "the text does not decipher (padding is wrong)");
  total += written;
  out.resize(static_cast<size_t>(total));
  return out;
}

}  // namespace orvo::services
