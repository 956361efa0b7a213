/*
 * Checks the hash, checksum, XOR masking, AES, RSA, DSA and Base64 helpers in two ways: against
 * fixed known answers, and by comparing different forms of the same call, such as bytes against a
 * stream or a whole input against pieces. Framework errors are compared by their exact text
 * through one capture function, the other errors by type, parameter name or message. The cipher
 * tests go through a full round trip and then repeat the call with a changed key, text or
 * signature. The AES vector and salt are process-wide state, so the test that changes them must
 * put them back for the known answers to hold.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/security/Bytes.h"
#include "framework/security/Encryption.h"
#include "framework/security/Hash.h"
#include "framework/security/Verifier.h"

namespace OrvoFramework::Utility {
namespace {

// Standard input for CRC check values, shared by the CRC-32 and CRC-64 tests. It must stay these
// nine digits or the expected constants no longer apply.
const ByteArray kDigits = BytesOf("123456789");

// Returns the text of the framework exception that the call raises. A call that returns normally
// gives the marker text, so the comparison fails with a readable message. An exception of another
// type is not caught here and fails the test through gtest.
std::string FrameworkMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const GameFrameworkException& e) {
    return e.what();
  }
  return "(no GameFrameworkException)";
}

TEST(Hash, StandardCheckValues) {
  EXPECT_EQ(Hash::MD5::Hash(""), "d47674ac2c7e54972b55dccb0338e717");
  EXPECT_EQ(Hash::MD5::Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Hash::Sha1::Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // RFC 4231 test case 2.
  EXPECT_EQ(Hash::HMACSha256::Hash("what do ya want for nothing?", "Jefe"),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
  // With seed 0 and no input the hash state stays 0, and the final mixing maps 0 to 0. Seed 1 on
  // the next line shows that the seed alone still goes through that mixing.
  EXPECT_EQ(Hash::MurmurHash3::Hash("", 0), 0u);
  EXPECT_EQ(Hash::MurmurHash3::Hash("", 1), 0x514E28B7u);
  EXPECT_EQ(Hash::MurmurHash3::Hash("hello", 0), 0x248BFA47u);
  EXPECT_EQ(Hash::MurmurHash3::Hash("The quick brown fox jumps over the lazy dog", 0), 0x2E4FF723u);
  // The top bit wraps round to bit 0 while bit 0 moves to bit 1, giving binary 11. A plain shift
  // would lose the top bit and give 2.
  EXPECT_EQ(Hash::MurmurHash3::Rotl32(0x80000001u, 1), 0x00000003u);
}

TEST(Hash, TextFormsStreamsAndFiles) {
  // "abc" as UTF-16 little-endian is 61 00 62 00 63 00.
  EXPECT_EQ(Hash::Sha1::Hash("abc", TextEncoding::Unicode), "9f04f41a848514162050e3d68c1a7abb441dc2b5");
  // A character that ASCII cannot hold becomes a single question mark, not one for each byte of
  // its UTF-8 form.
  EXPECT_EQ(Hash::Sha1::Hash("é", TextEncoding::ASCII), Hash::Sha1::Hash("?"));
  // Each byte gives two lower-case digits, so 0x0F must keep its leading zero.
  EXPECT_EQ(Hash::MD5::ToHash({0x00, 0xAB, 0x0F}), "00ab0f");
  // Letter case is ignored when two hashes are compared. The next pair differs only in its last
  // digit and must still be refused.
  EXPECT_TRUE(Hash::MD5::IsVerify("D41D8CD98F00B204E9800998ECF8427E", "d47674ac2c7e54972b55dccb0338e717"));
  EXPECT_FALSE(Hash::MD5::IsVerify("d47674ac2c7e54972b55dccb0338e717", "d44248aea83174f7ddde5bc7b0908a85"));

  std::istringstream stream("xyzabc");
  // Hashing starts at the stream's current position and does not rewind, so only "abc" of "xyzabc"
  // counts.
  stream.seekg(3);
  EXPECT_EQ(Hash::MD5::Hash(stream), Hash::MD5::Hash("abc"));

  const auto path = std::filesystem::temp_directory_path() / "orvo_md5_file_test.bin";
  {
    // The inner block closes the stream, which flushes the bytes to disk before the file is
    // hashed.
    std::ofstream out(path, std::ios::binary);
    out << "abc";
  }
  EXPECT_EQ(Hash::MD5::FileHash(path.string()), "900150983cd24fb0d6963f7d28e17f72");
  // Removing the file cleans up and also sets up the next check, which needs a path that cannot be
  // opened.
  std::filesystem::remove(path);
  EXPECT_THROW(Hash::MD5::FileHash(path.string()), std::ios_base::failure);
}

TEST(Verifier, Crc32CheckValueAndFreshStartEachCall) {
  // The check value has its top bit set, so as a signed 32-bit number it is negative: 0xCBF43926
  // becomes -873187034. Callers that compare with an unsigned constant must convert it first.
  const std::int32_t expected = static_cast<std::int32_t>(0xCBF43926u);
  EXPECT_LT(expected, 0);
  EXPECT_EQ(Verifier::GetCrc32(kDigits), expected);
  // The repeated call would differ if the running checksum were carried over from the call before.
  EXPECT_EQ(Verifier::GetCrc32(kDigits), expected);
  const ByteArray padded = BytesOf("xx123456789y");
  // Offset 2 and length 9 cut the digits out from between "xx" and "y", so the result must match
  // the plain check value.
  EXPECT_EQ(Verifier::GetCrc32(&padded, 2, 9), expected);
  std::istringstream stream("123456789");
  EXPECT_EQ(Verifier::GetCrc32(&stream), expected);
  // Longer than the shared buffer, so the stream form feeds several chunks.
  const std::string big(10000, 'q');
  std::istringstream bigStream(big);
  EXPECT_EQ(Verifier::GetCrc32(&bigStream), Verifier::GetCrc32(BytesOf(big)));
}

// The length limits how many leading bytes are masked, not how many are read: the checksum covers
// the whole stream in every case. The expected value comes from masking a copy by hand and taking
// the plain checksum of it.
TEST(Verifier, MaskedStreamChecksum) {
  const ByteArray code{0x11, 0x22, 0x33};
  std::string text(5000, 'a');
  // Varied letters make a shifted or reordered byte change the checksum, which a text of one
  // repeated letter could hide.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);

  struct Case {
    int length;
    std::size_t masked;
  };
  // Each pair is the length passed and the number of bytes that end up masked, for a text of 5000.
  // A negative length masks everything, and one beyond the end of the stream stops at the end.
  const Case cases[] = {{0, 0}, {10, 10}, {4500, 4500}, {-1, 5000}, {99999, 5000}};
  for (const Case& c : cases) {
    ByteArray expected = BytesOf(text);
    // The code repeats from the start of the stream: byte 4 is masked with code[4 % 3], which is
    // 0x22.
    for (std::size_t i = 0; i < c.masked; ++i) expected[i] ^= code[i % code.size()];
    std::istringstream stream(text);
    EXPECT_EQ(Verifier::GetCrc32(&stream, &code, c.length), Verifier::GetCrc32(expected)) << c.length;
  }

  const ByteArray empty;
  // The stream and code used below are valid apart from the one argument each line is testing, so
  // the message shows which check refused the call.
  std::istringstream stream(text);
  EXPECT_EQ(FrameworkMessage([&] { Verifier::GetCrc32(nullptr, &code, 1); }), "Stream is invalid.");
  EXPECT_EQ(FrameworkMessage([&] { Verifier::GetCrc32(&stream, nullptr, 1); }), "Code is invalid.");
  EXPECT_EQ(FrameworkMessage([&] { Verifier::GetCrc32(&stream, &empty, 1); }), "Code length is invalid.");
}

TEST(Verifier, Crc32FailuresAndFourByteForm) {
  const ByteArray three{1, 2, 3};
  // A bare nullptr would fit both the array and the stream overload, so the cast picks the one
  // under test.
  EXPECT_EQ(FrameworkMessage([] { Verifier::GetCrc32(static_cast<const ByteArray*>(nullptr)); }), "Bytes is invalid.");
  EXPECT_EQ(FrameworkMessage([] { Verifier::GetCrc32(static_cast<std::istream*>(nullptr)); }), "Stream is invalid.");
  // The cases are a negative offset, a negative length, and a range past the end: offset 2 plus
  // length 2 is 4, but the array holds 3 bytes.
  for (auto [offset, length] : {std::pair{-1, 1}, {0, -1}, {2, 2}}) {
    EXPECT_EQ(FrameworkMessage([&] { Verifier::GetCrc32(&three, offset, length); }), "Offset or length is invalid.");
  }
  // The four bytes come out high byte first, whatever the byte order of the machine.
  EXPECT_EQ(Verifier::GetCrc32Bytes(0x12345678), (ByteArray{0x12, 0x34, 0x56, 0x78}));
  ByteArray target(6, 0);
  // Writing at offset 2 fills bytes 2 to 5 and leaves the first two at zero. Offset 3 below would
  // need a seventh byte, so it is refused.
  Verifier::GetCrc32Bytes(static_cast<std::int32_t>(0xCBF43926u), &target, 2);
  EXPECT_EQ(target, (ByteArray{0, 0, 0xCB, 0xF4, 0x39, 0x26}));
  EXPECT_EQ(FrameworkMessage([&] { Verifier::GetCrc32Bytes(1, &target, 3); }), "Offset or length is invalid.");
  EXPECT_EQ(FrameworkMessage([] { Verifier::GetCrc32Bytes(1, nullptr, 0); }), "Result is invalid.");
}

TEST(Verifier, Crc64EcmaCheckValueAndIncrementalForms) {
  EXPECT_EQ(Verifier::GetCrc64(kDigits), 0x6C40DF5F0B497347ULL);
  // The byte form is the 64-bit value written high byte first, so it reads the same as the
  // hexadecimal constant.
  EXPECT_EQ(Verifier::Crc64::Hash(&kDigits), (ByteArray{0x6C, 0x40, 0xDF, 0x5F, 0x0B, 0x49, 0x73, 0x47}));
  std::istringstream stream("123456789");
  EXPECT_EQ(Verifier::GetCrc64(&stream), 0x6C40DF5F0B497347ULL);

  Verifier::Crc64 crc;
  // Splitting the input between calls must not change the result: "1234" followed by "56789"
  // equals the nine digits in one piece.
  crc.Append(BytesOf("1234"));
  crc.Append(BytesOf("56789"));
  EXPECT_EQ(crc.GetCurrentHashAsUInt64(), 0x6C40DF5F0B497347ULL);
  EXPECT_EQ(crc.GetCurrentHash(), Verifier::Crc64::Hash(&kDigits));
  // The reads before this one leave the running state alone. This call returns the same bytes and
  // then clears the state, so the next read gives 0.
  EXPECT_EQ(crc.GetHashAndReset(), Verifier::Crc64::Hash(&kDigits));
  EXPECT_EQ(crc.GetCurrentHashAsUInt64(), 0u);

  ByteArray seven(7);
  // Starting from -1 shows that a refused call really sets the count to 0 and does not just leave
  // it untouched.
  int written = -1;
  EXPECT_FALSE(Verifier::Crc64::TryHash(kDigits, seven, written));
  EXPECT_EQ(written, 0);
  EXPECT_FALSE(crc.TryGetCurrentHash(seven, written));
  EXPECT_EQ(written, 0);
  ByteArray eight(8);
  EXPECT_TRUE(Verifier::Crc64::TryHash(kDigits, eight, written));
  EXPECT_EQ(written, 8);
  EXPECT_EQ(eight[0], 0x6C);

  // Unlike the Try form, this form raises an exception when the destination has fewer than 8
  // bytes. The parameter name is checked because callers and logs identify the bad argument by it.
  // ADD_FAILURE is reached only if nothing is thrown.
  try {
    Verifier::Crc64::Hash(kDigits, seven);
    ADD_FAILURE() << "a short destination was accepted";
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "destination");
  }
  try {
    Verifier::Crc64::Hash(static_cast<const ByteArray*>(nullptr));
    ADD_FAILURE() << "a null source was accepted";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "source");
  }
  try {
    crc.Append(static_cast<std::istream*>(nullptr));
    ADD_FAILURE() << "a null stream was accepted";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "stream");
  }
  // The object's own hash code is refused with an exception, so it cannot be mistaken for the
  // checksum.
  EXPECT_THROW(crc.GetHashCode(), std::logic_error);
}

TEST(Encryption, XorMaskingFollowsArrayPositions) {
  const ByteArray code{0x01, 0x02};
  const ByteArray input{0x10, 0x10, 0x10};
  // The code repeats over the input: 0x10 ^ 0x01 is 0x11, 0x10 ^ 0x02 is 0x12, then 0x01 is used
  // again. The result is a new array, and the next line shows the input unchanged.
  EXPECT_EQ(Encryption::GetXorBytes(&input, &code), (ByteArray{0x11, 0x12, 0x11}));
  EXPECT_EQ(input, (ByteArray{0x10, 0x10, 0x10}));

  ByteArray four{0x10, 0x10, 0x10, 0x10};
  // The code index follows the position in the array, not the distance from the start of the
  // range. Position 1 takes code[1] and becomes 0x12, position 2 takes code[0] and becomes 0x11.
  // Data masked in parts therefore unmasks correctly as a whole.
  Encryption::GetSelfXorBytes(&four, 1, 2, &code);
  EXPECT_EQ(four, (ByteArray{0x10, 0x12, 0x11, 0x10}));

  const ByteArray hundred(100, 0x55);
  // The quick form masks a fixed 220 bytes, so a shorter array is refused and not masked partly.
  EXPECT_EQ(FrameworkMessage([&] { Encryption::GetQuickXorBytes(&hundred, &code); }),
            "Start index or length is invalid.");
  const ByteArray big(300, 0x55);
  const auto masked = Encryption::GetQuickXorBytes(&big, &code);
  ASSERT_TRUE(masked);
  // Index 219 is the last masked byte and, being odd, takes code[1]. Index 220 keeps its value.
  EXPECT_EQ((*masked)[219], 0x55 ^ 0x02);
  EXPECT_EQ((*masked)[220], 0x55);
  // Applying the same mask twice restores the data, so the quick form must equal the ranged form
  // over 0 to 220.
  EXPECT_EQ(Encryption::GetXorBytes(&*masked, 0, 220, &code), big);

  // A null input gives an empty result without an exception, while a null or empty code below is
  // an error.
  EXPECT_FALSE(Encryption::GetXorBytes(nullptr, &code));
  const ByteArray empty;
  EXPECT_EQ(FrameworkMessage([&] { Encryption::GetXorBytes(&input, nullptr); }), "Code is invalid.");
  EXPECT_EQ(FrameworkMessage([&] { Encryption::GetXorBytes(&input, &empty); }), "Code length is invalid.");
}

TEST(Encryption, AesRoundTripsWithThePasswordKey) {
  EXPECT_EQ(Encryption::Aes::AESDecrypt(Encryption::Aes::AESEncrypt("欢迎 Hello", "key text"), "key text"),
            "欢迎 Hello");
  // Padding is added even when the input already fills its block: 16 bytes grow to 32.
  EXPECT_EQ(Encryption::Aes::AESEncrypt(ByteArray(16, 7), "k").size(), 32u);
  // Known answers for the default salt and vector, computed apart from this code.
  EXPECT_EQ(Hash::MD5::ToHash(Encryption::Aes::DeriveKey("k")),
            "1a55ed620dd2cfcb9697fee399060ff66d4eba278c2c3cae879f2283cf00841f");
  // Four bytes of text become one 16-byte block, which is 24 Base64 characters. The output
  // therefore carries neither vector nor salt, and the reader must be configured with the same
  // ones.
  EXPECT_EQ(Encryption::Aes::AESEncrypt("text", "k"), "pgYh2gpRvDi8BHPzHNu1dA==");
  EXPECT_NE(Encryption::Aes::DeriveKey("k"), Encryption::Aes::DeriveKey("l"));

  const ByteArray secret = Encryption::Aes::AESEncrypt(BytesOf("some plain text"), "right");
  // A wrong key usually breaks the padding and raises an error, but the garbage can by chance end
  // in valid padding. Both outcomes count, so the flag starts true and only a returned text can
  // change it.
  bool differs = true;
  try {
    differs = Encryption::Aes::AESDecrypt(secret, "wrong") != BytesOf("some plain text");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(differs);

  // These argument errors are caught as std::invalid_argument, which the capture function at the
  // top of the file does not handle. The three texts say that the plaintext, the ciphertext and
  // the key must not be empty.
  auto message = [](const std::function<void()>& call) -> std::string {
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(message([] { Encryption::Aes::AESEncrypt(ByteArray{}, "k"); }), "明文不得为空");
  EXPECT_EQ(message([] { Encryption::Aes::AESDecrypt(ByteArray{}, "k"); }), "密文不得为空");
  EXPECT_EQ(message([] { Encryption::Aes::AESEncrypt(ByteArray{1}, ""); }), "密钥不得为空");
}

TEST(Encryption, AesUsesTheConfiguredVectorAndSalt) {
  const ByteArray iv = Encryption::Aes::InitializationVector();
  const ByteArray salt = Encryption::Aes::Salt();
  ASSERT_EQ(iv.size(), 16u);
  ASSERT_EQ(salt.size(), 16u);
  const std::string before = Encryption::Aes::AESEncrypt("text", "k");
  Encryption::Aes::SetParameters(ByteArray(16, 1), salt);
  const std::string otherVector = Encryption::Aes::AESEncrypt("text", "k");
  Encryption::Aes::SetParameters(iv, ByteArray(16, 2));
  const std::string otherSalt = Encryption::Aes::AESEncrypt("text", "k");
  // Restores the shared parameters before the comparisons. If they stayed changed, later AES tests
  // with fixed answers would fail.
  Encryption::Aes::SetParameters(iv, salt);
  EXPECT_NE(before, otherVector);
  EXPECT_NE(before, otherSalt);
  EXPECT_EQ(Encryption::Aes::AESEncrypt("text", "k"), before);
  // The vector must be exactly one AES block of 16 bytes, so 15 are refused.
  EXPECT_THROW(Encryption::Aes::SetParameters(ByteArray(15), salt), std::invalid_argument);
}

TEST(Encryption, RsaKeysSignVerifyAndEncrypt) {
  const auto keys = Encryption::Rsa::Make();
  ASSERT_EQ(keys.size(), 2u);
  const std::string& privateKey = keys.at("privateKey");
  const std::string& publicKey = keys.at("publicKey");
  // In the XML key form the D element is the private exponent. It must appear in the private key
  // and must not leak into the public one.
  EXPECT_NE(privateKey.find("<D>"), std::string::npos);
  EXPECT_EQ(publicKey.find("<D>"), std::string::npos);
  EXPECT_NE(publicKey.find("<Modulus>"), std::string::npos);

  const std::string signature = Encryption::Rsa::RSASignData("pay 10 coins", privateKey);
  EXPECT_TRUE(Encryption::Rsa::RSAVerifyData("pay 10 coins", signature, publicKey));
  EXPECT_FALSE(Encryption::Rsa::RSAVerifyData("pay 90 coins", signature, publicKey));
  std::string tampered = signature;
  // Swaps one character for another valid Base64 symbol, so the text still decodes and the refusal
  // comes from the signature check itself.
  tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(Encryption::Rsa::RSAVerifyData("pay 10 coins", tampered, publicKey));

  // With a key that cannot sign, the byte form returns an empty optional, while the text form on
  // the next line throws. Callers must handle the two differently.
  EXPECT_FALSE(Encryption::Rsa::RSASignData(BytesOf("x"), publicKey));
  EXPECT_THROW(Encryption::Rsa::RSASignData("x", publicKey), ArgumentNullException);
  EXPECT_THROW(Encryption::Rsa::RSAVerifyData("x", "not base64!", publicKey), FormatException);
  EXPECT_FALSE(Encryption::Rsa::RSAVerifyData(BytesOf("x"), BytesOf("sig"), "<RSAKeyValue></RSAKeyValue>"));

  const Encryption::Rsa holder(privateKey);
  // The same malformed signature that makes the static call throw FormatException only gives false
  // through a key holder.
  EXPECT_FALSE(holder.VerifyData("x", "not base64!"));
  // A holder made from the private key can also verify and encrypt, because that key includes the
  // public numbers.
  EXPECT_TRUE(holder.VerifyData("pay 10 coins", signature));
  EXPECT_EQ(Encryption::Rsa::RSADecrypt(privateKey, Encryption::Rsa::RSAEncrypt(publicKey, std::string_view("秘密"))),
            "秘密");
  EXPECT_EQ(holder.Decrypt(holder.Encrypt(std::string_view("again"))), "again");
  EXPECT_THROW(Encryption::Rsa::RSADecrypt(publicKey, ByteArray(128, 1)), std::runtime_error);
}

TEST(Encryption, DsaKeysSignAndVerify) {
  const auto keys = Encryption::Dsa::Make();
  ASSERT_EQ(keys.size(), 2u);
  // The map keys here are all lower case, unlike "privateKey" and "publicKey" for RSA, and at()
  // throws on the wrong spelling.
  const std::string& privateKey = keys.at("privatekey");
  const std::string& publicKey = keys.at("publickey");
  EXPECT_NE(privateKey.find("<X>"), std::string::npos);
  EXPECT_EQ(publicKey.find("<X>"), std::string::npos);
  EXPECT_NE(publicKey.find("<J>"), std::string::npos);

  const auto raw = Encryption::Dsa::DSASignData(BytesOf("board move"), privateKey);
  ASSERT_TRUE(raw);
  // The signature is the raw pair of two 20-byte numbers, so its size is fixed. A DER-encoded
  // signature would vary in length.
  EXPECT_EQ(raw->size(), 40u);
  const std::string signature = Encryption::Dsa::DSASignData("board move", privateKey);
  EXPECT_TRUE(Encryption::Dsa::DSAVerifyData("board move", signature, publicKey));
  EXPECT_FALSE(Encryption::Dsa::DSAVerifyData("board mode", signature, publicKey));
  ByteArray tampered = *raw;
  // Flipping a single bit keeps the length right, so only the signature arithmetic can refuse it.
  tampered[3] ^= 0x01;
  EXPECT_FALSE(Encryption::Dsa::DSAVerifyData(BytesOf("board move"), tampered, publicKey));
  EXPECT_FALSE(Encryption::Dsa::DSASignData(BytesOf("x"), publicKey));

  // Verifying needs no private part, so a holder built from the public key is enough. Text that is
  // not Base64 gives false here, not an exception.
  const Encryption::Dsa holder(publicKey);
  EXPECT_TRUE(holder.VerifyData("board move", signature));
  EXPECT_FALSE(holder.VerifyData("board move", "%%%"));
}

// The framework's texts (XML key values, signatures) may be wrapped: white space between the symbols is
// skipped, and what the strict codec refuses raises FormatException.
TEST(Base64Text, SkipsWhiteSpaceAndRaisesFormatExceptionOnAnythingElse) {
  EXPECT_EQ(TextOf(Base64::Decode(" Zm9v\r\nYmFy\t")), "foobar");
  // White space is also allowed between the symbols and the padding.
  EXPECT_EQ(TextOf(Base64::Decode("Zg\n==")), "f");
  EXPECT_EQ(Base64::Decode("\n \t"), ByteArray{});
  EXPECT_EQ(Base64::Encode(BytesOf("foobar")), "Zm9vYmFy");
  // The four bad texts are an incomplete group, data after padding, a symbol of the URL alphabet,
  // and padding at the front.
  for (const char* bad : {"Zm9", "Zg==Zg==", "Zm9-", "=Zm9"}) EXPECT_THROW(Base64::Decode(bad), FormatException) << bad;
}

}  // namespace
}  // namespace OrvoFramework::Utility
