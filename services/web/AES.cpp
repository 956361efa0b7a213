#include "services/web/AES.h"

#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "services/cipher/Aes256.h"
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

std::string Run(const std::string& input, bool encrypt) {
  const std::string k = AES::key();
  if (k.size() != 32) throw std::runtime_error("the envelope key is not 32 bytes");
  return RunAes256(Aes256Mode::Ecb, k, "", input, encrypt);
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
