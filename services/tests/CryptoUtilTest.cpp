// The configuration cipher: AES-256-CBC, PKCS#7, Base64, with the build's key and vector.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "services/cipher/CryptoUtil.h"

namespace orvo::services {
namespace {

TEST(CryptoUtil, RoundTripsEveryText) {
  const std::vector<std::string> texts = {"", "a", "{\"ServerUrl\":\"https://example\"}", "中文配置：小朋友的游戏",
                                 std::string(1000, 'x'), std::string("nul\0inside", 10)};
  for (const std::string& text : texts) {
    EXPECT_EQ(CryptoUtil::DecryptString(CryptoUtil::EncryptString(text)), text);
  }
}

TEST(CryptoUtil, OutputLengthsFollowTheBlocks) {
  EXPECT_EQ(CryptoUtil::EncryptString("").size(), 24u);
  EXPECT_EQ(CryptoUtil::EncryptString("0123456789abcdef").size(), 44u);
  EXPECT_EQ(CryptoUtil::EncryptString("0123456789abcde").size(), 24u);
}

TEST(CryptoUtil, SameTextSameCipherText) {
  EXPECT_EQ(CryptoUtil::EncryptString("hello"), CryptoUtil::EncryptString("hello"));
  EXPECT_NE(CryptoUtil::EncryptString("hello"), CryptoUtil::EncryptString("hellp"));
}

TEST(CryptoUtil, DefaultsAreTheBuildSettings) {
  EXPECT_EQ(CryptoUtil::KeyHex(), "Tq3LmW0xPe8NbVa1Kc5YhRz2Ud7GsJf4Oi6XnBt9QkE=");
  EXPECT_EQ(CryptoUtil::IvHex(), "Hb7RwTe2Lp9ZcK4sXn1DvA==");
  // AES-256-CBC of the empty text under those settings (one block of padding), computed independently
  // with `openssl enc -aes-256-cbc -K ... -iv ...`.
  EXPECT_EQ(CryptoUtil::EncryptString(""), "Ay8Q25B+hEeM73p+9Of/HQ==");
  EXPECT_EQ(CryptoUtil::EncryptString("中文"), "3BvGo9WSxpc8UmadqMVVsQ==");
}

TEST(CryptoUtil, BadInputRaisesAnError) {
  for (const std::string bad : {"not base64!", "abc", "====", "AAAA=AAA", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
    EXPECT_THROW(CryptoUtil::DecryptString(bad), CryptoError) << bad;
  }
}

// Stored texts are never wrapped: white space is refused like any other stray character, and the error
// names what is wrong.
TEST(CryptoUtil, Base64IsStrictAndItsErrorSaysWhy) {
  EXPECT_EQ(CryptoUtil::FromBase64("Zm9vYmFy"), "foobar");
  EXPECT_EQ(CryptoUtil::ToBase64(std::string("\0\xFF", 2)), "AP8=");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Zm9vYmF", "the text is not Base64 (its length is not a multiple of 4)"},
      {"Zg==Zg==", "the text is not Base64 (padding inside the text)"},
      {"Zm9 YmFy", "the text is not Base64 (a character outside the alphabet)"},
      {"Zm9v\r\nYmFyZm", "the text is not Base64 (a character outside the alphabet)"},
  };
  for (const auto& [text, message] : cases) {
    try {
      CryptoUtil::FromBase64(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const CryptoError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(CryptoUtil, TextFromAnotherKeyDoesNotDecipher) {
  const std::string secret = CryptoUtil::EncryptString("config");
  CryptoUtil::SetKeys("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", "AAAAAAAAAAAAAAAAAAAAAA==");
  std::string error = "no error";
  try {
    const std::string text = CryptoUtil::DecryptString(secret);
    error = "deciphered as \"" + text + "\"";
  } catch (const CryptoError& e) {
    error = e.what();
  }
  CryptoUtil::SetKeys("", "");
  // Under the other key the last block's padding does not check out (fixed texts, so always so).
  EXPECT_EQ(error, "the text does not decipher (padding is wrong)");
  EXPECT_EQ(CryptoUtil::DecryptString(secret), "config");
}

TEST(CryptoUtil, ByteOrderMarksOfOtherEncodingsAreDecoded) {
  const std::string utf16le("\xFF\xFE\x2D\x4E\x41\x00", 6);  // BOM, U+4E2D, 'A'
  EXPECT_EQ(CryptoUtil::DecryptString(CryptoUtil::EncryptString(utf16le)), "中A");
  EXPECT_EQ(CryptoUtil::DecryptString(CryptoUtil::EncryptString("\xEF\xBB\xBFok")), "ok");
}

}  // namespace
}  // namespace orvo::services
