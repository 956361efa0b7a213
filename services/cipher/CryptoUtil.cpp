/*
 * Turns configuration text into Base64 cipher text and back. Encryption runs the cipher and then
 * encodes; decryption decodes, checks the length, runs the cipher and brings the result to UTF-8.
 * Both directions read the two settings afresh on each call, so SetKeys takes effect from the next
 * call, and a mutex guards those shared strings.
 */
#include "services/cipher/CryptoUtil.h"

#include <memory>
#include <mutex>

#include "engine/core/Base64.h"
#include "engine/ui/Unicode.h"
#include "services/cipher/Aes256.h"

#ifndef ORVO_CONFIG_CIPHER_KEY
#error "ORVO_CONFIG_CIPHER_KEY must be set by the build"
#endif
#ifndef ORVO_CONFIG_CIPHER_IV
#error "ORVO_CONFIG_CIPHER_IV must be set by the build"
#endif

namespace orvo::services {

namespace {

struct Keys {
  std::mutex mutex;
  std::string key = ORVO_CONFIG_CIPHER_KEY;
  std::string iv = ORVO_CONFIG_CIPHER_IV;
};

// A function-local static is built at first use, and C++ makes that initialisation thread-safe.
Keys& Settings() {
  static Keys keys;
  return keys;
}

// Key and vector decoded at each call, checked for their lengths.
void DecodeKeys(std::string& key, std::string& iv) {
  std::string keyText, ivText;
  {
    // Both texts are copied under one lock, so a concurrent SetKeys cannot mix an old key with a
    // new vector. Decoding happens after the lock is released.
    std::lock_guard lock(Settings().mutex);
    keyText = Settings().key;
    ivText = Settings().iv;
  }
  key = CryptoUtil::FromBase64(keyText);
  iv = CryptoUtil::FromBase64(ivText);
  // RunAes256 passes bare pointers to OpenSSL, which reads 32 and 16 bytes whatever the strings
  // hold, so the lengths must be settled here.
  if (key.size() != 32) throw CryptoError("the configuration cipher key is not 32 bytes");
  if (iv.size() != 16) throw CryptoError("the configuration cipher vector is not 16 bytes");
}

std::string Run(const std::string& input, bool encrypt) {
  std::string key, iv;
  DecodeKeys(key, iv);
  return RunAes256(Aes256Mode::Cbc, key, iv, input, encrypt);
}

void AppendUtf8(std::string& out, uint32_t cp) { engine::ui::AppendUtf8(out, static_cast<char32_t>(cp)); }

// Going through unsigned char prevents sign extension, which could turn 0xFF into 0xFFFFFFFF and
// spoil the mark tests and the shifts.
uint32_t Byte(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

std::string FromUtf16(const std::string& s, bool big) {
  std::string out;
  // Starts behind the two-byte mark; an odd last byte is ignored.
  for (size_t i = 2; i + 1 < s.size(); i += 2) {
    uint32_t unit = big ? (Byte(s, i) << 8 | Byte(s, i + 1)) : (Byte(s, i + 1) << 8 | Byte(s, i));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < s.size()) {
      uint32_t low = big ? (Byte(s, i + 2) << 8 | Byte(s, i + 3)) : (Byte(s, i + 3) << 8 | Byte(s, i + 2));
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
        // extra step of i skips the low half. A surrogate without its partner is passed on as it
        // is.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

std::string FromUtf32(const std::string& s, bool big) {
  std::string out;
  for (size_t i = 4; i + 3 < s.size(); i += 4) {
    uint32_t cp = big ? (Byte(s, i) << 24 | Byte(s, i + 1) << 16 | Byte(s, i + 2) << 8 | Byte(s, i + 3))
                      : (Byte(s, i + 3) << 24 | Byte(s, i + 2) << 16 | Byte(s, i + 1) << 8 | Byte(s, i));
    // Values beyond the Unicode range are left out, and an incomplete last group is not read.
    if (cp <= 0x10FFFF) AppendUtf8(out, cp);
  }
  return out;
}

// The text reader's rule: UTF-8 unless a byte-order mark names another Unicode encoding.
std::string DecodeText(const std::string& bytes) {
  auto starts = [&](std::initializer_list<uint32_t> mark) {
    if (bytes.size() < mark.size()) return false;
    size_t i = 0;
    for (uint32_t b : mark)
      if (Byte(bytes, i++) != b) return false;
    return true;
  };
  // Must come before the UTF-16 test, because this mark begins with the same FF FE and would be
  // taken for UTF-16.
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return FromUtf32(bytes, false);
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return FromUtf32(bytes, true);
  if (starts({0xEF, 0xBB, 0xBF})) return bytes.substr(3);
  if (starts({0xFF, 0xFE})) return FromUtf16(bytes, false);
  if (starts({0xFE, 0xFF})) return FromUtf16(bytes, true);
  return bytes;
}

}  // namespace

std::string CryptoUtil::EncryptString(const std::string& plainText) { return ToBase64(Run(plainText, true)); }

std::string CryptoUtil::DecryptString(const std::string& cipherText) {
  const std::string bytes = FromBase64(cipherText);
  // Padding gives even an empty plain text one full block, so valid cipher text has 16, 32 or more
  // bytes, and 0 or 24 cannot be right.
  if (bytes.empty() || bytes.size() % 16 != 0) throw CryptoError("the text is not a whole number of cipher blocks");
  return DecodeText(Run(bytes, false));
}

// Returns the setting as held, in the Base64 form that SetKeys takes.
std::string CryptoUtil::KeyHex() {
  std::lock_guard lock(Settings().mutex);
  return Settings().key;
}

std::string CryptoUtil::IvHex() {
  std::lock_guard lock(Settings().mutex);
  return Settings().iv;
}

void CryptoUtil::SetKeys(const std::string& keyBase64, const std::string& ivBase64) {
  std::lock_guard lock(Settings().mutex);
  // Each setting falls back separately, so an empty key with a given vector resets only the key.
  // Nothing is checked here: an unusable value shows up as a CryptoError at the next encryption or
  // decryption.
  Settings().key = keyBase64.empty() ? ORVO_CONFIG_CIPHER_KEY : keyBase64;
  Settings().iv = ivBase64.empty() ? ORVO_CONFIG_CIPHER_IV : ivBase64;
}

std::string CryptoUtil::ToBase64(const std::string& bytes) { return engine::Base64::Encode(bytes); }

std::string CryptoUtil::FromBase64(const std::string& text) {
  std::string why;
  auto bytes = engine::Base64::Decode(text, &why);
  if (!bytes) throw CryptoError("the text is not Base64 (" + why + ")");
  return std::move(*bytes);
}

}  // namespace orvo::services
