#include "services/web/AES.h"

#include <openssl/evp.h>

#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "services/cipher/CryptoUtil.h"

#ifndef ORVO_WEB_ENVELOPE_KEY
#error "ORVO_WEB_ENVELOPE_KEY must be set by the build"
#endif

namespace orvo::services {

namespace {

struct KeySetting {
  std::mutex mutex;
  std::string key = ORVO_WEB_ENVELOPE_KEY;
};

KeySetting& Setting() {
  static KeySetting setting;
  return setting;
}

struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

std::string Run(const std::string& input, bool encrypt) {
  const std::string k = AES::key();
  if (k.size() != 32) throw std::runtime_error("the envelope key is not 32 bytes");
  CipherContext c;
  if (!c.ctx) throw std::runtime_error("no cipher context");
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(k.data()),
                        nullptr, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("cipher start failed");
  std::string out(input.size() + 16, '\0');
  int written = 0;
  if (EVP_CipherUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) != 1)
    throw std::runtime_error("cipher failed");
  int total = written;
  if (EVP_CipherFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &written) != 1)
    throw std::runtime_error(encrypt ? "cipher failed" : "the text does not decipher (padding is wrong)");
  total += written;
  out.resize(static_cast<size_t>(total));
  return out;
}

}  // namespace

std::string AES::key() {
  std::lock_guard lock(Setting().mutex);
  return Setting().key;
}

void AES::SetKey(const std::string& key) {
  std::lock_guard lock(Setting().mutex);
  Setting().key = key.empty() ? std::string(ORVO_WEB_ENVELOPE_KEY) : key;
}

std::optional<std::string> AES::Encode(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  try {
    return CryptoUtil::ToBase64(Run(*data, true));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AES.Encode: ") + e.what());
    return std::nullopt;
  }
}

std::optional<std::string> AES::Decode(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  try {
    return Run(CryptoUtil::FromBase64(*data), false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AES.Decode: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace orvo::services
