// RSA and DSA of Utility::Encryption over OpenSSL's key objects, with the XML key-value texts.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <vector>

#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/security/Encryption.h"

namespace OrvoFramework::Utility {

// Owns one native key: the destructor frees it, and copying is deleted because two owners would
// free the same pointer twice. Rsa and Dsa objects hold it through a shared_ptr, so the native key
// lives until the last holder is gone.
class Encryption::Key {
 public:
  // Takes over the caller's reference without raising the count, so the caller must not free the
  // pointer afterwards.
  explicit Key(EVP_PKEY* key) : key_(key) {}
  ~Key() { EVP_PKEY_free(key_); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  EVP_PKEY* get() const { return key_; }

 private:
  EVP_PKEY* key_;
};

namespace {

// BN_clear_free wipes the number before releasing it, which matters because Bn also carries
// private parts such as D, P, Q and X.
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
struct BldFree {
  void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};

using KeyPtr = std::shared_ptr<Encryption::Key>;

// ----- XML key-value texts -----

std::optional<std::string> ElementText(std::string_view xml, std::string_view name) {
  // The tag is matched literally with its closing bracket, so looking for "P" does not stop at
  // "<PgenCounter>" and "D" does not stop at "<DP>". A tag written with attributes or inner spaces
  // is not found.
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const auto start = xml.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  // The search for the closing tag starts behind the opening one, so an earlier stray closing tag
  // cannot give a negative length.
  const auto end = xml.find(close, start + open.size());
  if (end == std::string_view::npos) return std::nullopt;
  // For "<D>AQ==</D>" start is 0, the opening tag takes 3 characters and end is 7, which leaves 7
  // - 0 - 3 = 4 characters of content.
  return std::string(xml.substr(start + open.size(), end - start - open.size()));
}

// Null means that the element is missing. The key loaders rely on this to reject texts without
// public numbers and to tell a private key from a public one.
Bn ReadNumber(std::string_view xml, std::string_view name) {
  auto text = ElementText(xml, name);
  if (!text) return nullptr;
  const ByteArray bytes = Base64::Decode(*text);
  return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

// Writes the number as unsigned big-endian bytes in their shortest form, so leading zero bytes are
// dropped: 65537 becomes 01 00 01 and then "AQAB".
std::string NumberText(const BIGNUM* bn) {
  ByteArray bytes(static_cast<std::size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, bytes.data());
  return Base64::Encode(bytes);
}

Bn KeyNumber(EVP_PKEY* key, const char* name) {
  // Must start as null: OpenSSL then allocates a new number, which the returned Bn owns. A
  // parameter the key does not carry gives null, and AppendElement leaves its element out.
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) return nullptr;
  return Bn(bn);
}

void AppendElement(std::string& xml, std::string_view name, const BIGNUM* bn) {
  if (bn == nullptr) return;
  xml += "<" + std::string(name) + ">" + NumberText(bn) + "</" + std::string(name) + ">";
}

// The builder keeps only references to the pushed numbers until OSSL_PARAM_BLD_to_param copies
// them, so the vector has to stay alive up to that call.
KeyPtr KeyFromNumbers(const char* algorithm, const std::vector<std::pair<const char*, Bn>>& numbers, bool isPrivate) {
  std::unique_ptr<OSSL_PARAM_BLD, BldFree> bld(OSSL_PARAM_BLD_new());
  if (!bld) throw std::runtime_error("key parameters could not be built");
  for (const auto& [name, bn] : numbers) {
    // Null entries are skipped, which lets RsaKeyFromXml pass optional parts without checking them
    // one by one.
    if (bn && OSSL_PARAM_BLD_push_BN(bld.get(), name, bn.get()) != 1) {
      throw std::runtime_error("key parameters could not be built");
    }
  }
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, algorithm, nullptr));
  EVP_PKEY* key = nullptr;
  // The selection tells OpenSSL whether to import a private half as well or just the public
  // numbers. The checks run in order and stop at the first failure, so a null context never
  // reaches the import calls.
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    throw std::invalid_argument(std::string("The text is not a valid ") + algorithm + " key.");
  }
  return std::make_shared<Encryption::Key>(key);
}

// Modulus and Exponent are required, while the presence of D alone decides whether the result is a
// private key.
KeyPtr RsaKeyFromXml(std::string_view xml) {
  Bn n = ReadNumber(xml, "Modulus");
  Bn e = ReadNumber(xml, "Exponent");
  if (!n || !e) throw std::invalid_argument("The text is not a valid RSA key.");
  Bn d = ReadNumber(xml, "D");
  // Has to be worked out before d is moved into the vector, because d is null after the move and
  // the flag is still needed for the import.
  const bool isPrivate = d != nullptr;
  std::vector<std::pair<const char*, Bn>> numbers;
  numbers.emplace_back(OSSL_PKEY_PARAM_RSA_N, std::move(n));
  numbers.emplace_back(OSSL_PKEY_PARAM_RSA_E, std::move(e));
  if (isPrivate) {
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_D, std::move(d));
    // These five values may be absent from the text: ReadNumber then gives null and KeyFromNumbers
    // passes over the entry.
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_FACTOR1, ReadNumber(xml, "P"));
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_FACTOR2, ReadNumber(xml, "Q"));
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_EXPONENT1, ReadNumber(xml, "DP"));
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_EXPONENT2, ReadNumber(xml, "DQ"));
    numbers.emplace_back(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, ReadNumber(xml, "InverseQ"));
  }
  return KeyFromNumbers("RSA", numbers, isPrivate);
}

std::string RsaXml(EVP_PKEY* key, bool includePrivate) {
  std::string xml = "<RSAKeyValue>";
  // The temporary Bn lives until the end of the full statement, so the raw pointer from get()
  // stays valid while AppendElement uses it.
  AppendElement(xml, "Modulus", KeyNumber(key, OSSL_PKEY_PARAM_RSA_N).get());
  AppendElement(xml, "Exponent", KeyNumber(key, OSSL_PKEY_PARAM_RSA_E).get());
  if (includePrivate) {
    AppendElement(xml, "P", KeyNumber(key, OSSL_PKEY_PARAM_RSA_FACTOR1).get());
    AppendElement(xml, "Q", KeyNumber(key, OSSL_PKEY_PARAM_RSA_FACTOR2).get());
    AppendElement(xml, "DP", KeyNumber(key, OSSL_PKEY_PARAM_RSA_EXPONENT1).get());
    AppendElement(xml, "DQ", KeyNumber(key, OSSL_PKEY_PARAM_RSA_EXPONENT2).get());
    AppendElement(xml, "InverseQ", KeyNumber(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1).get());
    AppendElement(xml, "D", KeyNumber(key, OSSL_PKEY_PARAM_RSA_D).get());
  }
  return xml + "</RSAKeyValue>";
}

// P, Q, G and Y are required and X makes the key private. J, Seed and PgenCounter, which DsaXml
// can write, are not read back.
KeyPtr DsaKeyFromXml(std::string_view xml) {
  Bn p = ReadNumber(xml, "P");
  Bn q = ReadNumber(xml, "Q");
  Bn g = ReadNumber(xml, "G");
  Bn y = ReadNumber(xml, "Y");
  if (!p || !q || !g || !y) throw std::invalid_argument("The text is not a valid DSA key.");
  Bn x = ReadNumber(xml, "X");
  // Taken before x is moved away, for the same reason as the flag in RsaKeyFromXml.
  const bool isPrivate = x != nullptr;
  std::vector<std::pair<const char*, Bn>> numbers;
  numbers.emplace_back(OSSL_PKEY_PARAM_FFC_P, std::move(p));
  numbers.emplace_back(OSSL_PKEY_PARAM_FFC_Q, std::move(q));
  numbers.emplace_back(OSSL_PKEY_PARAM_FFC_G, std::move(g));
  numbers.emplace_back(OSSL_PKEY_PARAM_PUB_KEY, std::move(y));
  if (isPrivate) numbers.emplace_back(OSSL_PKEY_PARAM_PRIV_KEY, std::move(x));
  return KeyFromNumbers("DSA", numbers, isPrivate);
}

std::string DsaXml(EVP_PKEY* key, bool includePrivate) {
  Bn p = KeyNumber(key, OSSL_PKEY_PARAM_FFC_P);
  Bn q = KeyNumber(key, OSSL_PKEY_PARAM_FFC_Q);
  std::string xml = "<DSAKeyValue>";
  AppendElement(xml, "P", p.get());
  AppendElement(xml, "Q", q.get());
  AppendElement(xml, "G", KeyNumber(key, OSSL_PKEY_PARAM_FFC_G).get());
  AppendElement(xml, "Y", KeyNumber(key, OSSL_PKEY_PARAM_PUB_KEY).get());
  // With the small numbers P = 23 and Q = 11, J would be (23 - 1) / 11 = 2. The division has no
  // remainder for a DSA key, since Q divides P - 1, so the remainder argument is null.
  if (p && q) {
    // J = (P - 1) / Q, as the key-value form carries it.
    Bn j(BN_new());
    // The subtraction works in place, so it is done on a copy and p keeps its value.
    Bn pMinusOne(BN_dup(p.get()));
    BN_CTX* bnCtx = BN_CTX_new();
    if (j && pMinusOne && bnCtx && BN_sub_word(pMinusOne.get(), 1) == 1 &&
        BN_div(j.get(), nullptr, pMinusOne.get(), q.get(), bnCtx) == 1) {
      AppendElement(xml, "J", j.get());
    }
    // Reached whether or not the division succeeded; BN_CTX_free accepts null, so a failed
    // allocation needs no branch of its own.
    BN_CTX_free(bnCtx);
  }
  unsigned char seed[256];
  std::size_t seedLength = 0;
  int counter = -1;
  // Seed and counter are taken as a pair, because the seed is of use for checking the parameters
  // only together with its counter. A key without either one, or with a seed longer than the
  // buffer, gets neither element.
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_FFC_SEED, seed, sizeof seed, &seedLength) == 1 &&
      seedLength > 0 && EVP_PKEY_get_int_param(key, OSSL_PKEY_PARAM_FFC_PCOUNTER, &counter) == 1 && counter >= 0) {
    xml += "<Seed>" + Base64::Encode(seed, seedLength) + "</Seed>";
    Bn c(BN_new());
    // The counter goes out in the same form as the large numbers: 105 is the single byte 0x69 and
    // becomes "aQ==".
    if (c && BN_set_word(c.get(), static_cast<BN_ULONG>(counter)) == 1) AppendElement(xml, "PgenCounter", c.get());
  }
  if (includePrivate) AppendElement(xml, "X", KeyNumber(key, OSSL_PKEY_PARAM_PRIV_KEY).get());
  return xml + "</DSAKeyValue>";
}

// ----- operations -----

ByteArray RunRsa(EVP_PKEY* key, const ByteArray& content, bool encrypt) {
  // Serves both directions with a new context for each call, so no operation state stays behind on
  // the shared key. Failures are thrown, unlike in the signing helpers, which return an empty
  // optional.
  PkeyCtx ctx(EVP_PKEY_CTX_new(key, nullptr));
  // The init call must come before the padding call, because the padding setting belongs to the
  // operation that init selects. PKCS #1 v1.5 padding takes at least 11 bytes and the content is
  // not split into blocks, so a 1024-bit key encrypts at most 128 - 11 = 117 bytes.
  if (!ctx || (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    throw std::runtime_error("RSA cipher could not be created");
  }
  std::size_t length = 0;
  auto run = [&](unsigned char* out, std::size_t* outLength) {
    return encrypt ? EVP_PKEY_encrypt(ctx.get(), out, outLength, content.data(), content.size())
                   : EVP_PKEY_decrypt(ctx.get(), out, outLength, content.data(), content.size());
  };
  // With a null output the call just reports how large the buffer has to be.
  if (run(nullptr, &length) != 1) throw std::runtime_error(encrypt ? "RSA encryption failed" : "RSA decryption failed");
  ByteArray out(length);
  if (run(out.data(), &length) != 1) throw std::runtime_error(encrypt ? "RSA encryption failed" : "RSA decryption failed");
  // The first call gives an upper bound and the second the real size. Decrypting with a 1024-bit
  // key can reserve up to 128 bytes for a five-byte text, and without this cut the result would
  // end in unused bytes.
  out.resize(length);
  return out;
}

// The key decides the signature form: RSA gives a block as long as the modulus, DSA a DER
// structure of varying length. Any failure gives an empty optional rather than an exception.
std::optional<ByteArray> SignSha1(EVP_PKEY* key, const ByteArray& data) {
  MdCtx ctx(EVP_MD_CTX_new());
  std::size_t length = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1) {
    return std::nullopt;
  }
  ByteArray signature(length);
  if (EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size()) != 1) return std::nullopt;
  // A DER signature can be shorter than the size announced by the first call, so the unused end is
  // cut off.
  signature.resize(length);
  return signature;
}

bool VerifySha1(EVP_PKEY* key, const ByteArray& data, const ByteArray& signature) {
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key) != 1) return false;
  // The comparison with 1 is needed because a mismatch returns 0 and an error may return a
  // negative value, which would count as true if converted directly.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

// DSA signatures travel as r and s of 20 bytes each; OpenSSL speaks DER.
constexpr std::size_t kDsaHalf = 20;

std::optional<ByteArray> DerToFixed(const ByteArray& der) {
  // d2i_DSA_SIG moves the pointer it is given, so it gets a local copy.
  const unsigned char* p = der.data();
  DSA_SIG* sig = d2i_DSA_SIG(nullptr, &p, static_cast<long>(der.size()));
  if (sig == nullptr) return std::nullopt;
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  // r and s still belong to sig, so they have to be written out before DSA_SIG_free.
  DSA_SIG_get0(sig, &r, &s);
  ByteArray fixed(2 * kDsaHalf);
  // Padding on the left keeps s at offset 20 even when r is short: a 19-byte r is written as one
  // zero byte and its 19 bytes. A number that needs more than 20 bytes makes the call fail, and
  // the result is then empty.
  const bool ok = BN_bn2binpad(r, fixed.data(), kDsaHalf) == static_cast<int>(kDsaHalf) &&
                  BN_bn2binpad(s, fixed.data() + kDsaHalf, kDsaHalf) == static_cast<int>(kDsaHalf);
  DSA_SIG_free(sig);
  if (!ok) return std::nullopt;
  return fixed;
}

std::optional<ByteArray> FixedToDer(const ByteArray& fixed) {
  // The fixed form carries no lengths of its own, so anything but 40 bytes cannot be divided into
  // r and s.
  if (fixed.size() != 2 * kDsaHalf) return std::nullopt;
  DSA_SIG* sig = DSA_SIG_new();
  BIGNUM* r = BN_bin2bn(fixed.data(), kDsaHalf, nullptr);
  BIGNUM* s = BN_bin2bn(fixed.data() + kDsaHalf, kDsaHalf, nullptr);
  // DSA_SIG_set0 takes ownership of r and s only when it succeeds. On the failure path they still
  // belong to this function and are freed here, and the free functions accept those that are null.
  if (sig == nullptr || r == nullptr || s == nullptr || DSA_SIG_set0(sig, r, s) != 1) {
    BN_free(r);
    BN_free(s);
    DSA_SIG_free(sig);
    return std::nullopt;
  }
  // A null pointer asks i2d_DSA_SIG to allocate the buffer, which must go back through
  // OPENSSL_free once the bytes are copied.
  unsigned char* der = nullptr;
  const int length = i2d_DSA_SIG(sig, &der);
  DSA_SIG_free(sig);
  if (length <= 0) return std::nullopt;
  ByteArray out(der, der + length);
  OPENSSL_free(der);
  return out;
}

std::optional<ByteArray> DsaSign(EVP_PKEY* key, const ByteArray& data) {
  auto der = SignSha1(key, data);
  if (!der) return std::nullopt;
  return DerToFixed(*der);
}

// A signature of the wrong length is refused by FixedToDer before the key is used at all.
bool DsaVerify(EVP_PKEY* key, const ByteArray& data, const ByteArray& signature) {
  auto der = FixedToDer(signature);
  return der && VerifySha1(key, data, *der);
}

// Turns an empty result into an exception, so the text forms of signing throw where the byte forms
// return an empty optional.
std::string EncodeSignature(const std::optional<ByteArray>& signature) {
  if (!signature) throw ArgumentNullException("Value cannot be null.", "inArray");
  return Base64::Encode(*signature);
}

// Runs load and then op, and turns any exception from either into the empty value of op's result
// type: no signature when signing, false when verifying. The key returned by load is a temporary
// that lives until op has returned, so op may use its raw pointer.
template <class Load, class Op>
auto Guarded(Load load, Op op) -> decltype(op(load())) {
  try {
    return op(load());
  } catch (...) {
    return {};
  }
}

// With parameters the new key takes its domain from them and the algorithm name is ignored;
// without them the name picks the algorithm. The caller owns the returned pointer and both callers
// wrap it in a Key at once.
EVP_PKEY* Generate(const char* algorithm, EVP_PKEY* parameters) {
  PkeyCtx ctx(parameters != nullptr ? EVP_PKEY_CTX_new_from_pkey(nullptr, parameters, nullptr)
                                    : EVP_PKEY_CTX_new_from_name(nullptr, algorithm, nullptr));
  EVP_PKEY* key = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1) throw std::runtime_error("key generation failed");
  // The size is set only when there are no parameters, since domain parameters already fix it. The
  // call is specific to RSA, so another algorithm name without parameters ends in the exception.
  if (parameters == nullptr && EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), 1024) != 1) {
    throw std::runtime_error("key generation failed");
  }
  if (EVP_PKEY_generate(ctx.get(), &key) != 1) throw std::runtime_error("key generation failed");
  return key;
}

}  // namespace

// ----- Rsa -----

Encryption::Rsa::Rsa(std::shared_ptr<Key> rsa) : _rsa(std::move(rsa)) {}
// Accepts a public or a private key text and throws if it cannot be loaded. An object made from a
// public text can encrypt and verify, but not decrypt or sign.
Encryption::Rsa::Rsa(std::string_view key) : _rsa(RsaKeyFromXml(key)) {}

std::map<std::string, std::string> Encryption::Rsa::Make() {
  // The native key is freed on return, so the two XML texts are what remains of the pair.
  Key key(Generate("RSA", nullptr));
  return {{"privateKey", RsaXml(key.get(), true)}, {"publicKey", RsaXml(key.get(), false)}};
}

ByteArray Encryption::Rsa::RSAEncrypt(std::string_view publicKey, const ByteArray& content) {
  // The shared pointer is a temporary that lives until the statement ends, which keeps the raw key
  // valid during RunRsa. The text is parsed again on each call; an Rsa object avoids that by
  // holding the loaded key.
  return RunRsa(RsaKeyFromXml(publicKey)->get(), content, true);
}
// Ciphertext is arbitrary bytes, so the text form carries it as Base64, and the text form of
// RSADecrypt expects exactly that.
std::string Encryption::Rsa::RSAEncrypt(std::string_view publicKey, std::string_view content) {
  return Base64::Encode(RSAEncrypt(publicKey, BytesOf(content)));
}
ByteArray Encryption::Rsa::RSADecrypt(std::string_view privateKey, const ByteArray& content) {
  return RunRsa(RsaKeyFromXml(privateKey)->get(), content, false);
}
std::string Encryption::Rsa::RSADecrypt(std::string_view privateKey, std::string_view content) {
  return TextOf(RSADecrypt(privateKey, Base64::Decode(content)));
}
ByteArray Encryption::Rsa::Encrypt(const ByteArray& content) const { return RunRsa(_rsa->get(), content, true); }
std::string Encryption::Rsa::Encrypt(std::string_view content) const {
  return Base64::Encode(Encrypt(BytesOf(content)));
}
ByteArray Encryption::Rsa::Decrypt(const ByteArray& content) const { return RunRsa(_rsa->get(), content, false); }
std::string Encryption::Rsa::Decrypt(std::string_view content) const {
  return TextOf(Decrypt(Base64::Decode(content)));
}

// A key text that cannot be loaded gives an empty optional, the same result as a failed signature.
std::optional<ByteArray> Encryption::Rsa::RSASignData(const ByteArray& dataToSign, std::string_view privateKey) {
  return Guarded([&] { return RsaKeyFromXml(privateKey); },
                 [&](const KeyPtr& key) { return SignSha1(key->get(), dataToSign); });
}
std::string Encryption::Rsa::RSASignData(std::string_view dataToSign, std::string_view privateKey) {
  return EncodeSignature(RSASignData(BytesOf(dataToSign), privateKey));
}
std::optional<ByteArray> Encryption::Rsa::SignData(const ByteArray& dataToSign) const {
  return SignSha1(_rsa->get(), dataToSign);
}
std::string Encryption::Rsa::SignData(std::string_view dataToSign) const {
  return EncodeSignature(SignData(BytesOf(dataToSign)));
}

bool Encryption::Rsa::RSAVerifyData(const ByteArray& dataToVerify, const ByteArray& signedData,
                                    std::string_view publicKey) {
  return Guarded([&] { return RsaKeyFromXml(publicKey); },
                 [&](const KeyPtr& key) { return VerifySha1(key->get(), dataToVerify, signedData); });
}
bool Encryption::Rsa::RSAVerifyData(std::string_view dataToVerify, std::string_view signedData,
                                    std::string_view publicKey) {
  // Decoding takes place outside Guarded, so an exception from it reaches the caller, whereas a
  // bad key text gives false.
  const ByteArray signature = Base64::Decode(signedData);
  return RSAVerifyData(BytesOf(dataToVerify), signature, publicKey);
}
bool Encryption::Rsa::VerifyData(const ByteArray& dataToVerify, const ByteArray& signedData) const {
  return VerifySha1(_rsa->get(), dataToVerify, signedData);
}
bool Encryption::Rsa::VerifyData(std::string_view dataToVerify, std::string_view signedData) const {
  // The try block also covers the decoding, so a signature text that makes it throw counts as not
  // verified.
  try {
    return VerifyData(BytesOf(dataToVerify), Base64::Decode(signedData));
  } catch (...) {
    return false;
  }
}

// ----- Dsa -----

Encryption::Dsa::Dsa(std::shared_ptr<Key> dsa) : _dsa(std::move(dsa)) {}
Encryption::Dsa::Dsa(std::string_view key) : _dsa(DsaKeyFromXml(key)) {}

std::map<std::string, std::string> Encryption::Dsa::Make() {
  // Works in two stages: the shared numbers P, Q and G first, then a key pair within that domain.
  // Q has 160 bits so that r and s, which are smaller than Q, fit the 160 / 8 = 20 bytes that the
  // fixed signature form gives to each.
  PkeyCtx paramCtx(EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr));
  EVP_PKEY* parameters = nullptr;
  if (!paramCtx || EVP_PKEY_paramgen_init(paramCtx.get()) != 1 ||
      EVP_PKEY_CTX_set_dsa_paramgen_bits(paramCtx.get(), 1024) != 1 ||
      EVP_PKEY_CTX_set_dsa_paramgen_q_bits(paramCtx.get(), 160) != 1 ||
      EVP_PKEY_paramgen(paramCtx.get(), &parameters) != 1) {
    throw std::runtime_error("DSA parameters could not be generated");
  }
  // Owns the parameters and has to outlive the Generate call that reads them.
  Key domain(parameters);
  Key key(Generate("DSA", domain.get()));
  // The map keys are all lower case here, while Rsa::Make uses "privateKey" and "publicKey", so a
  // lookup has to use the matching spelling.
  return {{"privatekey", DsaXml(key.get(), true)}, {"publickey", DsaXml(key.get(), false)}};
}

std::optional<ByteArray> Encryption::Dsa::DSASignData(const ByteArray& dataToSign, std::string_view privateKey) {
  return Guarded([&] { return DsaKeyFromXml(privateKey); },
                 [&](const KeyPtr& key) { return DsaSign(key->get(), dataToSign); });
}
std::string Encryption::Dsa::DSASignData(std::string_view dataToSign, std::string_view privateKey) {
  return EncodeSignature(DSASignData(BytesOf(dataToSign), privateKey));
}
std::optional<ByteArray> Encryption::Dsa::SignData(const ByteArray& dataToSign) const {
  return DsaSign(_dsa->get(), dataToSign);
}
std::string Encryption::Dsa::SignData(std::string_view dataToSign) const {
  return EncodeSignature(SignData(BytesOf(dataToSign)));
}

// Despite the parameter's name a text without X is enough, since verification uses just the public
// numbers.
bool Encryption::Dsa::DSAVerifyData(const ByteArray& dataToVerify, const ByteArray& signedData,
                                    std::string_view privateKey) {
  return Guarded([&] { return DsaKeyFromXml(privateKey); },
                 [&](const KeyPtr& key) { return DsaVerify(key->get(), dataToVerify, signedData); });
}
bool Encryption::Dsa::DSAVerifyData(std::string_view dataToVerify, std::string_view signedData,
                                    std::string_view privateKey) {
  // As in RSAVerifyData, the decoding is not covered by Guarded and its exceptions pass to the
  // caller.
  const ByteArray signature = Base64::Decode(signedData);
  return DSAVerifyData(BytesOf(dataToVerify), signature, privateKey);
}
bool Encryption::Dsa::VerifyData(const ByteArray& dataToVerify, const ByteArray& signedData) const {
  return DsaVerify(_dsa->get(), dataToVerify, signedData);
}
bool Encryption::Dsa::VerifyData(std::string_view dataToVerify, std::string_view signedData) const {
  try {
    return VerifyData(BytesOf(dataToVerify), Base64::Decode(signedData));
  } catch (...) {
    return false;
  }
}

}  // namespace OrvoFramework::Utility
