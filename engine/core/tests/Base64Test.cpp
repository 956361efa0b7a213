// The Base64 codec: the vectors of RFC 4648, every byte value, and the texts it refuses with the reason.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Base64.h"

namespace engine {
namespace {

TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
  // Each pair is bytes, then text. The zero bytes need an explicit length, because a plain literal
  // would end at the first of them. The bytes FB FF BF split into the six-bit values 62, 63, 62,
  // 63, which covers both '+' and '/'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\0\0\0", 3), "AAAA"}, {"\xFB\xFF\xBF", "+/+/"}, {"\xFF", "/w=="},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::Encode(bytes), text);
    EXPECT_EQ(Base64::Decode(text), bytes) << text;
  }
}

TEST(Base64, EveryByteValueRoundTripsAtEveryPaddingLength) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The lengths 256, 255 and 254 leave 1, 0 and 2 bytes after the last full group of three, which
  // gives two, no and one padding characters.
  for (size_t cut : {all.size(), all.size() - 1, all.size() - 2}) {
    const std::string bytes = all.substr(0, cut);
    const std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), bytes) << cut;
  }
}

TEST(Base64, RefusesAnythingButAStrictTextAndSaysWhy) {
  // The expected reasons also fix the order of the checks: the text with a newline has 9
  // characters, so it is refused for its length and not for the newline.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "its length is not a multiple of 4"},
      {"Zg=", "its length is not a multiple of 4"},
      {"====", "padding inside the text"},
      {"A===", "padding inside the text"},
      {"AAAA=AAA", "padding inside the text"},
      {"Zg==Zg==", "padding inside the text"},
      {"AA=A", "a character outside the alphabet"},
      {"not base64!!", "a character outside the alphabet"},
      {"Zm9v\nYmFy", "its length is not a multiple of 4"},
      {"Zm9 YmFy", "a character outside the alphabet"},
      {"Zm9-YmFy", "a character outside the alphabet"},
      {std::string("Zm9\0", 4), "a character outside the alphabet"},
  };
  for (const auto& [text, reason] : cases) {
    std::string why;
    EXPECT_EQ(Base64::Decode(text, &why), std::nullopt) << text;
    EXPECT_EQ(why, reason) << text;
    // The reason argument may be left out, and the text is refused just the same.
    EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace engine
