/*
 * Masks byte arrays with a repeating XOR code and runs AES on bytes or Base64 text. The XOR forms
 * end in the GetSelfXorBytes that takes a range, which does the checks. The AES forms refuse empty
 * input and then use RunAes, which derives the key from the password and the shared salt on each
 * call. Vector and salt sit behind one lock, and decrypting needs the same pair and password that
 * encrypted.
 */
#include "framework/security/Encryption.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "framework/kernel/GameFrameworkException.h"

#ifndef ORVO_FRAMEWORK_AES_IV
#define ORVO_FRAMEWORK_AES_IV "6f72766f2d6672616d652d69762d3031"
#endif
#ifndef ORVO_FRAMEWORK_AES_SALT
#define ORVO_FRAMEWORK_AES_SALT "6f72766f2d6672616d652d73616c7431"
#endif

namespace OrvoFramework::Utility {

// ----- XOR masking -----

std::optional<ByteArray> Encryption::GetQuickXorBytes(const ByteArray* bytes, const ByteArray* code) {
  // The array must hold at least QuickEncryptLength (220) bytes; a shorter one raises the range
  // error instead of being masked in part.
  return GetXorBytes(bytes, 0, QuickEncryptLength, code);
}

void Encryption::GetQuickSelfXorBytes(ByteArray* bytes, const ByteArray* code) {
  GetSelfXorBytes(bytes, 0, QuickEncryptLength, code);
}

std::optional<ByteArray> Encryption::GetXorBytes(const ByteArray* bytes, const ByteArray* code) {
  return GetXorBytes(bytes, 0, bytes == nullptr ? 0 : static_cast<int>(bytes->size()), code);
}

void Encryption::GetSelfXorBytes(ByteArray* bytes, const ByteArray* code) {
  GetSelfXorBytes(bytes, 0, bytes == nullptr ? 0 : static_cast<int>(bytes->size()), code);
}

std::optional<ByteArray> Encryption::GetXorBytes(const ByteArray* bytes, int startIndex, int length,
                                                 const ByteArray* code) {
  if (bytes == nullptr) return std::nullopt;
  ByteArray copy = *bytes;
  GetSelfXorBytes(&copy, startIndex, length, code);
  return copy;
}

void Encryption::GetSelfXorBytes(ByteArray* bytes, int startIndex, int length, const ByteArray* code) {
  if (bytes == nullptr) return;
  if (code == nullptr) throw GameFrameworkException("Code is invalid.");
  if (code->empty()) throw GameFrameworkException("Code length is invalid.");
  // Negative values are ruled out before the casts, which would turn them into huge sizes. The sum
  // is taken in std::size_t so that two large ints do not overflow int.
  if (startIndex < 0 || length < 0 ||
      static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(length) > bytes->size()) {
    throw GameFrameworkException("Start index or length is invalid.");
  }
  // The code index follows i, not the distance from startIndex: with a 3-byte code, byte 4 is
  // masked with code[1] wherever the range begins. Masking the same range twice restores the
  // bytes.
  for (std::size_t i = static_cast<std::size_t>(startIndex); i < static_cast<std::size_t>(startIndex + length); ++i) {
    (*bytes)[i] ^= (*code)[i % code->size()];
  }
}

// ----- AES -----

namespace {

// Two digits make one byte, so "4F" gives 4 * 16 + 15 = 79. One bad digit empties the whole
// result; an odd last digit is ignored.
ByteArray FromHex(std::string_view hex) {
  ByteArray out;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = nibble(hex[i]);
    const int lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return {};
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

struct AesParameters {
  std::mutex lock;
  ByteArray iv = FromHex(ORVO_FRAMEWORK_AES_IV);
  ByteArray salt = FromHex(ORVO_FRAMEWORK_AES_SALT);
};

AesParameters& parameters() {
  static AesParameters instance;
  return instance;
}

ByteArray Sha1Of(const ByteArray& bytes) {
  ByteArray digest(SHA_DIGEST_LENGTH);
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
    throw std::runtime_error("SHA-1 failed");
  }
  return digest;
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

ByteArray RunAes(const ByteArray& input, std::string_view password, bool encrypt) {
  const ByteArray key = Encryption::Aes::DeriveKey(password);
  const ByteArray iv = Encryption::Aes::InitializationVector();
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw std::runtime_error("AES cipher could not be created");
  }
  // Padding adds 1 to 16 bytes, so one extra block is room enough. 20 bytes of input encrypt to
  // 32: Update writes 16, Final the other 16, and the resize trims the 36-byte buffer.
  ByteArray out(input.size() + 16);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw std::runtime_error("AES cipher failed");
  }
  int last = 0;
  // On decryption this step checks and strips the padding, and an input whose length is not a
  // multiple of 16 fails here too.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    throw std::runtime_error("Padding is invalid and cannot be removed.");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

void Encryption::Aes::SetParameters(const ByteArray& iv, const ByteArray& salt) {
  // Checked before anything is stored, so a refused call leaves the old pair in place.
  if (iv.size() != 16 || salt.size() != 16) throw std::invalid_argument("AES vector and salt are 16 bytes each");
  auto& p = parameters();
  std::lock_guard guard(p.lock);
  p.iv = iv;
  p.salt = salt;
}

ByteArray Encryption::Aes::InitializationVector() {
  auto& p = parameters();
  std::lock_guard guard(p.lock);
  return p.iv;
}

ByteArray Encryption::Aes::Salt() {
  auto& p = parameters();
  std::lock_guard guard(p.lock);
  return p.salt;
}

ByteArray Encryption::Aes::DeriveKey(std::string_view password) {
  ByteArray seed = BytesOf(password);
  const ByteArray salt = Salt();
  seed.insert(seed.end(), salt.begin(), salt.end());
  ByteArray base = Sha1Of(seed);
  // With the hash above this makes 99 rounds. Another count would give other keys, and data
  // encrypted earlier would no longer decrypt.
  for (int i = 1; i < 99; ++i) base = Sha1Of(base);

  // One SHA-1 digest has 20 bytes and the key needs 32, so a second digest, over the character "1"
  // followed by base, supplies its first 12.
  ByteArray key = Sha1Of(base);
  ByteArray second = BytesOf("1");
  second.insert(second.end(), base.begin(), base.end());
  const ByteArray block1 = Sha1Of(second);
  key.insert(key.end(), block1.begin(), block1.begin() + 12);
  return key;
}

ByteArray Encryption::Aes::AESEncrypt(const ByteArray& EncryptByte, std::string_view EncryptKey) {
  if (EncryptByte.empty()) throw std::invalid_argument("明文不得为空");
  if (EncryptKey.empty()) throw std::invalid_argument("密钥不得为空");
  return RunAes(EncryptByte, EncryptKey, true);
}

std::string Encryption::Aes::AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey) {
  return Base64::Encode(AESEncrypt(BytesOf(EncryptString), EncryptKey));
}

ByteArray Encryption::Aes::AESDecrypt(const ByteArray& DecryptByte, std::string_view DecryptKey) {
  if (DecryptByte.empty()) throw std::invalid_argument("密文不得为空");
  if (DecryptKey.empty()) throw std::invalid_argument("密钥不得为空");
  return RunAes(DecryptByte, DecryptKey, false);
}

std::string Encryption::Aes::AESDecrypt(std::string_view DecryptString, std::string_view DecryptKey) {
  // Text that is no Base64 raises FormatException before the password is looked at.
  return TextOf(AESDecrypt(Base64::Decode(DecryptString), DecryptKey));
}

}  // namespace OrvoFramework::Utility
