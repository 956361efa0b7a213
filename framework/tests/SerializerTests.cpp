/*
 * Checks the variable-length integer encoding and the versioned envelope that serialized data is
 * wrapped in. Integers are compared byte for byte and read back, with overlong and cut input
 * tested for where reading stops. The envelope is three header bytes and a version byte, and the
 * version selects a registered callback that handles the rest of the stream. A small note type and
 * its serializer exist only to drive that path.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/serialization/BinaryExtension.h"
#include "framework/serialization/GameFrameworkSerializer.h"

namespace OrvoFramework {
namespace {

// Takes int values so that bytes such as 0xFF need no cast at each use, and zero bytes stay in the
// string where a C string literal would end.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(BinaryExtension, SevenBitEncodingTable) {
  struct Case {
    std::int32_t value;
    std::string bytes;
  };
  // Seven bits go into each byte, lowest group first, and the high bit means that more follow. For
  // 300 the low bits 0x2C become 0xAC, then 300 >> 7 gives 0x02. Negative numbers are written as
  // their unsigned 32-bit pattern, so -1 takes the full five bytes.
  const Case cases[] = {{0, Bytes({0x00})},
                        {127, Bytes({0x7F})},
                        {128, Bytes({0x80, 0x01})},
                        {300, Bytes({0xAC, 0x02})},
                        {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
                        {INT32_MIN, Bytes({0x80, 0x80, 0x80, 0x80, 0x08})}};
  for (const Case& c : cases) {
    std::ostringstream out;
    BinaryWriter writer(out);
    BinaryExtension::Write7BitEncodedInt32(writer, c.value);
    EXPECT_EQ(out.str(), c.bytes) << c.value;
    std::istringstream in(c.bytes);
    BinaryReader reader(in);
    EXPECT_EQ(BinaryExtension::Read7BitEncodedInt32(reader), c.value) << c.value;
  }

  std::ostringstream out;
  BinaryWriter writer(out);
  BinaryExtension::Write7BitEncodedInt64(writer, -1);
  // Nine bytes hold only 63 bits, so the 64th bit needs a tenth byte.
  EXPECT_EQ(out.str().size(), 10u);
  std::istringstream in(out.str());
  BinaryReader reader(in);
  EXPECT_EQ(BinaryExtension::Read7BitEncodedUInt64(reader), UINT64_MAX);
}

TEST(BinaryExtension, OverlongAndOverwideReads) {
  // Bits past 32 are dropped.
  std::istringstream wide(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  BinaryReader wideReader(wide);
  // Four bytes supply 28 bits, so only the low four bits of 0x7F are used.
  EXPECT_EQ(BinaryExtension::Read7BitEncodedInt32(wideReader), -1);

  // A sixth byte is never read: the error comes first and the byte stays in the stream.
  std::istringstream tooLong(Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x42}));
  BinaryReader reader(tooLong);
  try {
    BinaryExtension::Read7BitEncodedInt32(reader);
    ADD_FAILURE() << "an overlong integer was accepted";
  } catch (const GameFrameworkException&) {
    ADD_FAILURE() << "the error is a general one";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "7 bit encoded int is invalid.");
  }
  EXPECT_EQ(tooLong.get(), 0x42);

  // Ten bytes that all announce another one go past the limit for 64 bits, so the eleventh cannot
  // make the number valid.
  std::istringstream eleven(std::string(10, static_cast<char>(0x80)) + "\x01");
  BinaryReader elevenReader(eleven);
  EXPECT_THROW(BinaryExtension::Read7BitEncodedInt64(elevenReader), std::runtime_error);

  // The high bit promises another byte but the stream ends, which is reported as an end of stream,
  // not as an invalid number.
  std::istringstream cut(Bytes({0x80}));
  BinaryReader cutReader(cut);
  EXPECT_THROW(BinaryExtension::Read7BitEncodedInt32(cutReader), EndOfStreamException);
}

struct Note {
  std::string text;
};

class NoteSerializer : public GameFrameworkSerializer<Note> {
 protected:
  const std::uint8_t* GetHeader() const override {
    // Static storage keeps the bytes alive after the call, since only a pointer to them is
    // returned.
    static const std::uint8_t header[3] = {'N', 'O', 'T'};
    return header;
  }
};

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const GameFrameworkException& e) {
    return e.what();
  }
  return "(no GameFrameworkException)";
}

TEST(GameFrameworkSerializer, EnvelopeVersionsAndErrors) {
  NoteSerializer serializer;
  Note note{"hi"};
  std::ostringstream none;
  EXPECT_EQ(MessageOf([&] { serializer.Serialize(none, note); }), "No serialize callback registered.");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterSerializeCallback(1, nullptr); }), "Serialize callback is invalid.");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterDeserializeCallback(1, nullptr); }), "Deserialize callback is invalid.");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterTryGetValueCallback(1, nullptr); }),
            "Try get value callback is invalid.");

  // Builds a callback that writes its own version as a digit before the text, so the output shows
  // which callback ran.
  auto writer = [](int version) {
    return [version](std::ostream& s, const Note& n) {
      s << version << n.text;
      return true;
    };
  };
  // Version 2 is registered before version 1 on purpose: the default is the highest number, not
  // the latest registration.
  serializer.RegisterSerializeCallback(2, writer(2));
  serializer.RegisterSerializeCallback(1, writer(1));
  std::ostringstream latest;
  EXPECT_TRUE(serializer.Serialize(latest, note));
  // The literals are kept apart because "\x022hi" would read the digit 2 as part of the escape.
  EXPECT_EQ(latest.str(), std::string("NOT\x02") + "2hi");

  std::ostringstream missing;
  EXPECT_EQ(MessageOf([&] { serializer.Serialize(missing, note, 7); }), "Serialize callback '7' is not exist.");
  // The header and version byte are written before the callback is looked up, so a failed call
  // still leaves four bytes in the stream.
  EXPECT_EQ(missing.str(), "NOT\x07");

  serializer.RegisterDeserializeCallback(2, [](std::istream& s) {
    std::string rest;
    s >> rest;
    return Note{rest};
  });
  std::istringstream good(latest.str());
  EXPECT_EQ(serializer.Deserialize(good).text, "2hi");

  std::istringstream empty("");
  // Each of the three header reads hits the end of the stream, and the resulting -1 appears as
  // character 0xFF.
  EXPECT_EQ(MessageOf([&] { serializer.Deserialize(empty); }), "Header is invalid, need 'NOT', current 'ÿÿÿ'.");
  std::istringstream other("GFS\x02");
  EXPECT_EQ(MessageOf([&] { serializer.Deserialize(other); }), "Header is invalid, need 'NOT', current 'GFS'.");
  std::istringstream unknownVersion("NOT\x05");
  EXPECT_EQ(MessageOf([&] { serializer.Deserialize(unknownVersion); }), "Deserialize callback '5' is not exist.");

  // The old value shows that a failed lookup clears the output. A foreign header only gives false
  // here, while Deserialize throws on it.
  std::any value = 3;
  std::istringstream foreign("XYZ\x02");
  EXPECT_FALSE(serializer.TryGetValue(foreign, "k", value));
  EXPECT_FALSE(value.has_value());
  serializer.RegisterTryGetValueCallback(2, [](std::istream&, const std::string& key, std::any& out) {
    out = key + "!";
    return true;
  });
  std::istringstream own("NOT\x02");
  EXPECT_TRUE(serializer.TryGetValue(own, "k", value));
  EXPECT_EQ(std::any_cast<std::string>(value), "k!");
}

}  // namespace
}  // namespace OrvoFramework
