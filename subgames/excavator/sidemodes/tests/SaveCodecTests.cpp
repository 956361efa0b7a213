// The racer's save bytes and the object stream they are written in: the exact bytes for given totals,
// streams of other writers, damaged streams, and documents with lists, null runs and shared objects.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "subgames/excavator/sidemodes/BinaryStream.h"
#include "subgames/excavator/sidemodes/DiggerRunSave.h"
#include "subgames/excavator/sidemodes/tests/StreamBytes.h"

namespace orvo::excavator {
namespace {

using stream::Document;
using stream::Field;
using stream::MemberKind;
using stream::Node;
using stream::NodeKind;
using stream::Primitive;
using stream::Ref;
using stream::Value;

using testing::Bytes;

// Both the expected bytes and the damaged streams are built from this text. Its length of 64
// characters fixes the offsets patched further down, so a change here moves them all.
const std::string kLibrary = "Excavator, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Spells out the expected stream record by record without the encoder, so a mistake shared by
// encoder and decoder cannot go unnoticed. The class record starts at offset 87, the member count
// at 106, the member types at 124, the library id at 128, the two totals at 132 and 136, and the
// closing byte is at 140.
std::string GoldenSave(int32_t gems, int32_t stars) {
  Bytes b;
  b.B(0x00).I(1).I(-1).I(1).I(0);
  b.B(0x0C).I(2).S(kLibrary);
  b.B(0x05).I(1).S("DiggerRunSave").I(2).S("gemstone").S("star").B(0).B(0).B(8).B(8).I(2);
  b.I(gems).I(stars).B(0x0B);
  return b.out;
}

TEST(DiggerRunSaveBytes, AreTheFormatsFieldsForEachPairOfTotals) {
  const struct {
    int32_t gems, stars;
  } cases[] = {{7, 3}, {0, 0}, {-1, INT32_MAX}, {1000, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gems) + "/" + std::to_string(c.stars));
    const std::string bytes = EncodeDiggerRunSave({c.gems, c.stars});
    // The size does not depend on the totals, since both are stored as four bytes whatever their
    // value: 132 bytes before them, 8 for the pair and 1 to close make 141.
    EXPECT_EQ(bytes.size(), 141u);
    EXPECT_EQ(bytes, GoldenSave(c.gems, c.stars));
  }
  const std::string seven = EncodeDiggerRunSave({7, 3});
  // Pins place and byte order by hand: gems first, then stars, each with its lowest byte first.
  EXPECT_EQ(seven.substr(132, 8), std::string("\x07\0\0\0\x03\0\0\0", 8));
}

TEST(DiggerRunSaveBytes, LoadThenSaveIsByteIdentical) {
  // The smallest int32 is among the pairs because a negative total has to come back unchanged, not
  // be clamped or refused.
  for (const auto& [gems, stars] : {std::pair{7, 3}, std::pair{0, 0}, std::pair{INT32_MIN, 42}}) {
    std::string error;
    const auto save = DecodeDiggerRunSave(GoldenSave(gems, stars), &error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(*save, (DiggerRunSave{gems, stars}));
    EXPECT_EQ(EncodeDiggerRunSave(*save), GoldenSave(gems, stars));
  }
}

TEST(DiggerRunSaveBytes, AStreamWithOtherIdsMemberOrderAndMembersLoadsByName) {
  // Another writer: the library first under id 9, the root under id 5, the members in the other order
  // with a string, a float and a boolean among them, and the string's text referenced a second time.
  Bytes b;
  b.B(0x00).I(5).I(-1).I(1).I(0);
  b.B(0x0C).I(9).S("Excavator, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  // Gemstone is the fourth member and star the second, so a decoder that took values by position
  // would return the wrong pair.
  b.B(0x05).I(5).S("DiggerRunSave").I(5).S("note").S("star").S("speed").S("gemstone").S("again");
  // The first five bytes give the kind of each member in the order of the names. The next three
  // belong to the three number and boolean members alone, since the two strings need no further
  // type. The library id 9 closes the list.
  b.B(1).B(0).B(0).B(0).B(1).B(8).B(11).B(8).I(9);
  // Values follow in member order: the text under id 12, star 4, the bits of 1.0f for speed,
  // gemstone 31, and a reference back to id 12 for the second text.
  b.B(0x06).I(12).S("hello").I(4).I(0x3F800000).I(31).B(0x09).I(12);
  b.B(0x0B);
  std::string error;
  const auto save = DecodeDiggerRunSave(b.out, &error);
  ASSERT_TRUE(save) << error;
  EXPECT_EQ(*save, (DiggerRunSave{31, 4}));

  // The save decoder hands back two totals and drops the rest, so the general reader is used to
  // see that the other members were understood too.
  const auto document = stream::Read(b.out, &error);
  ASSERT_TRUE(document) << error;
  const Node& root = document->nodes[document->root];
  EXPECT_EQ(root.library, "Excavator, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(root.Find("note")->value, Value(std::string("hello")));
  // A reference to a string is resolved to its text; it does not appear as a Ref, unlike
  // references to objects and arrays.
  EXPECT_EQ(root.Find("again")->value, Value(std::string("hello")));
  EXPECT_EQ(root.Find("speed")->value, Value(1.0f));
}

TEST(DiggerRunSaveBytes, DamagedOversizedAndForeignStreamsAreRefused) {
  const std::string golden = GoldenSave(7, 3);
  // Tries each shorter length from 0 to 140. The last one lacks just the closing byte and must be
  // refused as well, although both totals are already complete in it.
  for (size_t length = 0; length < golden.size(); ++length) {
    EXPECT_FALSE(DecodeDiggerRunSave(golden.substr(0, length))) << "cut to " << length;
  }
  // Overwrites bytes in place and keeps the length, so everything behind the patch stays where it
  // was. Patches with zero bytes are passed as a std::string with a length, because a plain
  // literal would end at its first zero.
  auto patched = [&](size_t at, std::string_view with) {
    std::string bytes = golden;
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  // Well formed throughout, with a class name of the same length that differs in its last letter.
  // It can be refused only for the name, not for its structure.
  Bytes foreign;
  foreign.B(0x00).I(1).I(-1).I(1).I(0).B(0x0C).I(2).S(kLibrary);
  foreign.B(0x05).I(1).S("DiggerRunSavx").I(2).S("gemstone").S("star").B(0).B(0).B(8).B(8).I(2).I(7).I(3).B(0x0B);
  // Declares gemstone as a float. Both types take four bytes, so the stream still reads to its end
  // and the refusal has to come from the type of the member.
  Bytes asFloat;
  asFloat.B(0x00).I(1).I(-1).I(1).I(0).B(0x0C).I(2).S(kLibrary);
  asFloat.B(0x05).I(1).S("DiggerRunSave").I(2).S("gemstone").S("star").B(0).B(0).B(11).B(8).I(2).I(7).I(3).B(0x0B);
  // The offsets follow the layout of GoldenSave: 92 is where the length of the class name is
  // stored and 126 the primitive type of the first member. Some patches break a size, others leave
  // the sizes intact and break a meaning.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"huge member count", patched(106, std::string("\xFF\xFF\xFF\x7F", 4))},
      {"negative member count", patched(106, std::string("\xFF\xFF\xFF\xFF", 4))},
      {"string longer than the stream", patched(92, "\x7F")},
      {"string length of six bytes", patched(92, "\xFF\xFF\xFF\xFF\xFF\x01")},
      {"unknown library id", patched(128, std::string("\x03\0\0\0", 4))},
      {"unknown member type", patched(124, "\x09")},
      {"unsupported primitive", patched(126, "\x0C")},
      {"unknown record", patched(87, "\x07")},
      {"other version", patched(9, std::string("\x02\0\0\0", 4))},
      {"no header", patched(0, "\x0C")},
      {"bytes after the end", golden + "x"},
      {"root id of no object", patched(1, std::string("\x04\0\0\0", 4))},
      {"foreign class", foreign.out},
      {"member of another type", asFloat.out},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeDiggerRunSave(c.bytes, &error)) << c.what;
    // A refusal has to come with a reason, since the text is what a caller gets to report.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A save of the garden's kind: lists of the framework's generic type with a capacity above their count,
// float and boolean members, object arrays with long null runs, one object referenced twice and a cycle.
Document GardenDocument() {
  Document d;
  // A Ref holds an index into this list. The nodes are deliberately out of reading order, so the
  // round trip also shows that references are renumbered.
  d.nodes.resize(6);
  d.root = 3;  // not the first node: the writer starts from the root wherever it is
  const std::string listType = "System.Collections.Generic.List`1[[System.String, mscorlib]]";
  Node& root = d.nodes[3];
  root.className = "GardenSave";
  root.library = "Garden, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // The order of these members decides the order of the nodes after a round trip: list, beds, bed
  // and levels are referenced from here first, and the list's own array comes after them.
  root.members = {
      Field("plants", MemberKind::SystemClass, Ref{5}, listType),
      Field("water", Primitive::Single, 0.25f),
      Field("open", Primitive::Boolean, true),
      Field("beds", MemberKind::ObjectArray, Ref{0}),
      Field("owner", MemberKind::String, std::string("Orvo")),
      Field("nothing", MemberKind::Object, stream::Null{}),
      Field("firstBed", MemberKind::Class, Ref{1}, "Bed", root.library),
      Field("levels", MemberKind::PrimitiveArray, Ref{4}, "", "", Primitive::Int32),
  };
  Node& list = d.nodes[5];
  list.className = listType;
  list.members = {
      Field("_items", MemberKind::StringArray, Ref{2}),
      Field("_size", Primitive::Int32, int32_t(3)),
      Field("_version", Primitive::Int32, int32_t(7)),
  };
  Node& items = d.nodes[2];
  items.kind = NodeKind::StringArray;
  // Eight slots stand behind a _size of 3, and "fern" sits in slot 3, past that count. The array
  // must be kept slot by slot; trimming it to the list's size would lose the entry.
  items.elements = {std::string("rose"), std::string("tulip"), stream::Null{}, std::string("fern"),
                    stream::Null{}, stream::Null{}, stream::Null{}, stream::Null{}};
  Node& beds = d.nodes[0];
  beds.kind = NodeKind::ObjectArray;
  // The filled slots 0, 2 and 300 leave null runs of 1, 297 and 299. The two long ones exceed 255,
  // so a run length of one byte could not hold them.
  beds.elements.assign(600, stream::Null{});
  beds.elements[0] = Ref{1};
  // The same bed as in slot 0 and in the root's firstBed. After reading, all three must still
  // point to one node instead of three copies.
  beds.elements[2] = Ref{1};
  beds.elements[300] = std::string("edge");
  Node& bed = d.nodes[1];
  bed.className = "Bed";
  bed.library = root.library;
  // Points back to the root and closes the cycle. A writer that followed references without
  // remembering what it has already numbered would not come to an end.
  bed.members = {Field("garden", MemberKind::Class, Ref{3}, "GardenSave", root.library)};
  Node& levels = d.nodes[4];
  levels.kind = NodeKind::PrimitiveArray;
  levels.elementType = Primitive::Int32;
  levels.elements = {int32_t(1), int32_t(-2), int32_t(3)};
  return d;
}

TEST(ObjectStream, AGardenOfListsNullRunsAndSharedObjectsRoundTrips) {
  std::string error;
  const auto bytes = stream::Write(GardenDocument(), &error);
  ASSERT_TRUE(bytes) << error;
  const auto read = stream::Read(*bytes, &error);
  ASSERT_TRUE(read) << error;
  const auto again = stream::Write(*read, &error);
  ASSERT_TRUE(again) << error;
  // Compares bytes rather than documents, because the reader numbers the nodes anew and the two
  // documents differ in order even when nothing was lost.
  EXPECT_EQ(*again, *bytes);

  // Root first, then each object once, in order of first reference.
  ASSERT_EQ(read->nodes.size(), 6u);
  // The root moved from index 3 to 0. The others become 5 to 1, 0 to 2, 1 to 3, 4 to 4 and 2 to 5,
  // which is the numbering the checks below use.
  EXPECT_EQ(read->root, 0u);
  EXPECT_EQ(read->nodes[1].className.substr(0, 30), "System.Collections.Generic.Lis");
  EXPECT_EQ(read->nodes[2].kind, NodeKind::ObjectArray);
  EXPECT_EQ(read->nodes[3].className, "Bed");
  EXPECT_EQ(read->nodes[4].kind, NodeKind::PrimitiveArray);
  EXPECT_EQ(read->nodes[5].kind, NodeKind::StringArray);

  const Node& root = read->nodes[0];
  EXPECT_EQ(root.Find("water")->value, Value(0.25f));
  EXPECT_EQ(root.Find("open")->value, Value(true));
  EXPECT_EQ(root.Find("owner")->value, Value(std::string("Orvo")));
  EXPECT_EQ(root.Find("nothing")->value, Value(stream::Null{}));
  EXPECT_EQ(root.Find("firstBed")->value, Value(Ref{3}));
  EXPECT_EQ(read->nodes[3].Find("garden")->value, Value(Ref{0}));
  const Node& list = read->nodes[1];
  // A class of the framework is written without a library of its own, and reading must leave that
  // empty rather than fill in the root's.
  EXPECT_EQ(list.library, "");
  EXPECT_EQ(list.Find("_size")->value, Value(int32_t(3)));
  EXPECT_EQ(read->nodes[5].elements, GardenDocument().nodes[2].elements);
  const Node& beds = read->nodes[2];
  ASSERT_EQ(beds.elements.size(), 600u);
  EXPECT_EQ(beds.elements[0], Value(Ref{3}));
  EXPECT_EQ(beds.elements[2], Value(Ref{3}));
  EXPECT_EQ(beds.elements[300], Value(std::string("edge")));
  EXPECT_EQ(beds.elements[1], Value(stream::Null{}));
  EXPECT_EQ(beds.elements[599], Value(stream::Null{}));
  EXPECT_EQ(read->nodes[4].elements, (std::vector<Value>{int32_t(1), int32_t(-2), int32_t(3)}));
}

TEST(ObjectStream, RefusesArraysAndReferencesThatDoNotAddUp) {
  // Puts the same header with root id 1 before each body, so the first object of a body has to be
  // number 1. The lambda's name does not hide the namespace in stream::Read below, as C++ ignores
  // variables when it looks up a name before the double colon.
  auto stream = [](const std::function<void(Bytes&)>& body) {
    Bytes b;
    b.B(0x00).I(1).I(-1).I(1).I(0);
    body(b);
    return b.out;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"null run past the array", stream([](Bytes& b) { b.B(0x11).I(1).I(3).B(0x0D).B(4).B(0x0B); })},
      {"empty null run", stream([](Bytes& b) { b.B(0x11).I(1).I(3).B(0x0E).I(0).B(0x0A).B(0x0A).B(0x0B); })},
      {"array longer than the limit", stream([](Bytes& b) { b.B(0x10).I(1).I(1 << 20).B(0x0B); })},
      {"primitive array past the end", stream([](Bytes& b) { b.B(0x0F).I(1).I(1000).B(8).I(1).B(0x0B); })},
      {"reference to a missing object", stream([](Bytes& b) { b.B(0x10).I(1).I(1).B(0x09).I(7).B(0x0B); })},
      {"repeated object id", stream([](Bytes& b) { b.B(0x10).I(1).I(1).B(0x06).I(1).S("x").B(0x0B); })},
      {"boolean of 2", stream([](Bytes& b) { b.B(0x0F).I(1).I(1).B(1).B(2).B(0x0B); })},
      {"object record in a string array", stream([](Bytes& b) { b.B(0x11).I(1).I(1).B(0x0F).I(2).I(0).B(8).B(0x0B); })},
      {"arrays over the element budget", stream([](Bytes& b) {
         // A few bytes of null run claim 60000 slots, and five arrays claim 300000. The length of
         // a stream therefore says little about the memory it asks for, which is why the total is
         // limited as well as the single array.
         for (int i = 1; i <= 5; ++i) b.B(0x10).I(i).I(60000).B(0x0E).I(60000);
         b.B(0x0B);
       })},
      {"no end record", stream([](Bytes& b) { b.B(0x0F).I(1).I(0).B(8); })},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(stream::Read(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Nested inline object arrays deeper than the limit are refused instead of recursing on.
  Bytes deep;
  deep.B(0x00).I(1).I(-1).I(1).I(0);
  // Each array has one slot, filled by the next array, which gives 200 levels.
  for (int i = 1; i <= 200; ++i) deep.B(0x10).I(i).I(1);
  std::string error;
  EXPECT_FALSE(stream::Read(deep.out, &error));
  // This stream also stops without its end, so a plain refusal would prove little. The word in the
  // error shows that the depth limit stopped it first.
  EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST(ObjectStream, WriterRefusesValuesThatDoNotFitTheirMembers) {
  Document wrong = GardenDocument();
  wrong.nodes[3].members[1].value = int32_t(1);  // a Single member holding an integer
  EXPECT_FALSE(stream::Write(wrong));
  // Starts from a fresh document, so the wrong member above cannot be the cause of this refusal.
  // Index 99 lies far outside the six nodes.
  Document outside = GardenDocument();
  outside.nodes[3].members[0].value = Ref{99};
  EXPECT_FALSE(stream::Write(outside));
}

}  // namespace
}  // namespace orvo::excavator
