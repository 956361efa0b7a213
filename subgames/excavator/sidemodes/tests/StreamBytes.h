#pragma once
// Object-stream bytes spelled out one field at a time, the way the format's tables list them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orvo::excavator::testing {

struct Bytes {
  std::string out;
  Bytes& B(int b) {
    out.push_back(char(uint8_t(b)));
    return *this;
  }
  Bytes& I(int32_t v) {
    for (int i = 0; i < 4; ++i) B(int((uint32_t(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& F(float v) {
    uint32_t u = 0;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    return I(int32_t(u));
  }
  // A string with its length in one byte (every name here is shorter than 128 bytes).
  Bytes& S(std::string_view text) {
    B(int(text.size()));
    out.append(text);
    return *this;
  }
};

// Every stream of the table (`what`, `bytes`) is refused by `read(bytes, &error)`, with a reason.
template <class Cases, class Read>
void ExpectRefused(const Cases& cases, Read read) {
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace orvo::excavator::testing
