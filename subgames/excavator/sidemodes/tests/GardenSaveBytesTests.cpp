// The garden's four files as bytes: the exact records for a small garden, the list's storage as it grows,
// the older count and item files, streams of other writers that encode the same graphs, and damaged or
// foreign streams.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "subgames/excavator/sidemodes/BinaryStream.h"
#include "subgames/excavator/sidemodes/garden/GardenSave.h"
#include "subgames/excavator/sidemodes/tests/StreamBytes.h"

namespace orvo::excavator {
namespace {

using testing::Bytes;

// Pins the garden's saved files down to single bytes and to the graph they encode. Expected
// streams are assembled by hand with `Bytes` and compared with the encoders' output, then the
// decoders must return the value that went in. A second, hand-written garden with different ids,
// member order and record kinds shows that reading goes by member name, and altered or shortened
// copies of a good stream must be refused. The last test works on the stream layer directly,
// beneath the garden's own types.
const std::string kLib(kGardenLibrary);
const std::string kList = "System.Collections.Generic.List`1[[GardenSaveItem, " + kLib + "]]";

// Leaves `itemState` and the four plot flags at their defaults; the expected bytes below therefore
// carry 4 for the state and 0 for each flag.
GardenSaveItem Tree(float x, float y, std::string tag = "tree1") {
  GardenSaveItem item;
  item.position = {x, y, 0};
  item.scale = {0.6f, 0.6f, 1};
  item.tag = std::move(tag);
  return item;
}

// Differs from a tree in one plot flag and in a depth other than 0, so a swapped flag or a lost z
// would show in the comparison.
GardenSaveItem HouseOnPlot2() {
  GardenSaveItem item;
  item.position = {-3.5f, 1.25f, -0.5f};
  item.scale = {0.5f, 0.5f, 1};
  item.tag = "home3";
  item.home2CanBePlanted = true;
  return item;
}

// With `metadata` 0 the record spells out the class name, its three members and library 2.
// Otherwise `metadata` is the id of an earlier object whose layout is reused: `Vector(b, 8, 7,
// ...)` writes object 8 with the layout of object 7. The three floats follow in both forms.
void Vector(Bytes& b, int id, int metadata, float x, float y, float z) {
  if (metadata == 0) {
    b.B(0x05).I(id).S("Vector3Serializer").I(3).S("x").S("y").S("z").B(0).B(0).B(0).B(11).B(11).B(11).I(2);
  } else {
    b.B(0x01).I(id).I(metadata);
  }
  b.F(x).F(y).F(z);
}

// Ids are handed out at first reference, not when a record is written. The root is 1, the library
// 2, the list 3, its storage 4 and the two items 5 and 6; only then do the parts of the first item
// take 7 to 10 and those of the second 11 to 14. A change in the writer's order shifts these
// numbers.
TEST(GardenSaveBytes, ATwoItemGardenIsTheFormatsRecordsInOrderOfFirstReference) {
  GardenSave save;
  save.GardenSaveItemList = {Tree(1.5f, -2), HouseOnPlot2()};
  Bytes b;
  b.B(0x00).I(1).I(-1).I(1).I(0);
  b.B(0x0C).I(2).S(kLib);
  // The root: the list by reference, then a.
  b.B(0x05).I(1).S("GardenSave").I(2).S("GardenSaveItemList").S("a").B(3).B(0).S(kList).B(8).I(2);
  b.B(0x09).I(3).I(0);
  // The framework's list: a system class, its storage of four, the count and the change counter.
  b.B(0x04).I(3).S(kList).I(3).S("_items").S("_size").S("_version").B(4).B(0).B(0).S("GardenSaveItem[]").I(2);
  // After the member types come the values: a reference to the storage with id 4, then 2 for the
  // count and 2 for the change counter.
  b.B(8).B(8).B(0x09).I(4).I(2).I(2);
  // The storage: a single-dimension array of the class, two empty slots as one null run.
  b.B(0x07).I(4).B(0).I(1).I(4).B(4).S("GardenSaveItem").I(2);
  b.B(0x09).I(5).B(0x09).I(6).B(0x0D).B(2);
  // The first item describes its class; vectors and the state are written inline.
  b.B(0x05).I(5).S("GardenSaveItem").I(8).S("position").S("scale").S("itemState").S("tag");
  b.S("home1CanBePlanted").S("home2CanBePlanted").S("home3CanBePlanted").S("home4CanBePlanted");
  b.B(4).B(4).B(4).B(1).B(0).B(0).B(0).B(0);
  b.S("Vector3Serializer").I(2).S("Vector3Serializer").I(2).S("ItemState").I(2).B(1).B(1).B(1).B(1).I(2);
  Vector(b, 7, 0, 1.5f, -2, 0);
  Vector(b, 8, 7, 0.6f, 0.6f, 1);
  // The first state spells out its class and member and gets id 9; the second item's state then
  // names 9 as its layout and holds only the value 4.
  b.B(0x05).I(9).S("ItemState").I(1).S("value__").B(0).B(8).I(2).I(4);
  b.B(0x06).I(10).S("tree1").B(0).B(0).B(0).B(0);
  // The second names the first one's layout.
  b.B(0x01).I(6).I(5);
  Vector(b, 11, 7, -3.5f, 1.25f, -0.5f);
  Vector(b, 12, 7, 0.5f, 0.5f, 1);
  b.B(0x01).I(13).I(9).I(4);
  b.B(0x06).I(14).S("home3").B(0).B(1).B(0).B(0);
  b.B(0x0B);

  const std::string bytes = EncodeGardenSave(save);
  EXPECT_EQ(bytes, b.out);
  std::string error;
  EXPECT_EQ(DecodeGardenSave(bytes, &error), save) << error;
}

// The capacity starts at 0, becomes 4 with the first item and doubles whenever it is full: the
// fifth item makes it 8, the ninth 16, and 44 items pass through 32 to 64. Both sides of the step
// from 4 to 8 are covered.
TEST(GardenSaveBytes, TheListGrowsItsStorageAsTheFrameworkDoesAndEveryGardenReadsBack) {
  const struct {
    size_t items;
    size_t capacity;
  } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {44, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    GardenSave save;
    for (size_t i = 0; i < c.items; ++i) {
      // Tags repeat after eight items, so item 8 is "tree1" again, while the positions stay
      // different and would reveal items read in the wrong order.
      save.GardenSaveItemList.push_back(Tree(float(i) * 0.5f, -float(i), "tree" + std::to_string(i % 8 + 1)));
    }
    save.a = 0;
    const std::string bytes = EncodeGardenSave(save);
    std::string error;
    const auto document = stream::Read(bytes, &error);
    ASSERT_TRUE(document) << error;
    // Nodes are indexed from 0 in the order of first reference, so the root is 0, the list 1 and
    // its storage 2.
    const stream::Node& list = document->nodes[1];
    EXPECT_EQ(list.Find("_size")->value, stream::Value(int32_t(c.items)));
    // The change counter equals the count because the list is written as if it had been filled by
    // one addition per item.
    EXPECT_EQ(list.Find("_version")->value, stream::Value(int32_t(c.items)));
    const stream::Node& storage = document->nodes[2];
    EXPECT_EQ(storage.kind, stream::NodeKind::ClassArray);
    EXPECT_EQ(storage.elements.size(), c.capacity);
    EXPECT_EQ(DecodeGardenSave(bytes, &error), save) << error;
    // What was read writes back to the same bytes.
    EXPECT_EQ(stream::Write(*document), bytes);
  }
}

// The count is a root object of its own with a single member, so its file has the same header and
// library record as the garden's although the integer belongs to no garden class.
TEST(GardenSaveBytes, TheCountAndItemFilesRoundTripAndTheCountIsABoxedInteger) {
  Bytes count;
  count.B(0x00).I(1).I(-1).I(1).I(0).B(0x0C).I(2).S(kLib);
  count.B(0x04).I(1).S("System.Int32").I(1).S("m_value").B(0).B(8).I(7).B(0x0B);
  EXPECT_EQ(EncodeGardenItemCount(7), count.out);
  for (int32_t n : {0, 1, 44, std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(DecodeGardenItemCount(EncodeGardenItemCount(n)), n);
  }
  for (const GardenSaveItem& item : {Tree(0, 0), Tree(-100.25f, 7.5f, "creature14"), HouseOnPlot2()}) {
    std::string error;
    EXPECT_EQ(DecodeGardenSaveItem(EncodeGardenSaveItem(item), &error), item) << error;
  }
  // Each file holds its own root: a count is no item and an item is no garden.
  EXPECT_FALSE(DecodeGardenSaveItem(EncodeGardenItemCount(3)));
  // Both streams are well formed; what has to be refused is the class of the root.
  EXPECT_FALSE(DecodeGardenSave(EncodeGardenSaveItem(Tree(1, 1))));
  EXPECT_FALSE(DecodeGardenItemCount(EncodeGardenSave({})));
}

// Another writer's garden: every record in full, the state as a plain integer, vectors by reference, the
// storage an object array holding an empty slot inside the count, members in another order and one more.
std::string OtherWritersGarden() {
  Bytes b;
  b.B(0x00).I(10).I(-1).I(1).I(0);
  b.B(0x0C).I(20).S("Excavator");
  // The root lists `a`, an unknown boolean `extra` and then the list, so a reader going by
  // position would take the wrong values. Here `a` is 9 and the list is object 30.
  b.B(0x05).I(10).S("GardenSave").I(3).S("a").S("extra").S("GardenSaveItemList").B(0).B(0).B(3).B(8).B(1).S(kList);
  b.I(20).I(9).B(1).B(0x09).I(30);
  b.B(0x04).I(30).S(kList).I(3).S("_size").S("_items").S("_version").B(0).B(5).B(0).B(8).B(8);
  // The count is 3, the storage is object 40 and the change counter is 99, which differs from the
  // count and must not matter to the reader.
  b.I(3).B(0x09).I(40).I(99);
  // Three slots: object 50, a null, object 60. The count of 3 includes the null, so it has to
  // survive as an empty element.
  b.B(0x10).I(40).I(3).B(0x09).I(50).B(0x0A).B(0x09).I(60);
  // Each item owns the three ids after its own: 50 has its tag in 51, its position in 52 and its
  // scale in 53.
  for (int id : {50, 60}) {
    b.B(0x05).I(id).S("GardenSaveItem").I(8).S("tag").S("itemState").S("position").S("scale");
    b.S("home4CanBePlanted").S("home3CanBePlanted").S("home2CanBePlanted").S("home1CanBePlanted");
    b.B(1).B(0).B(4).B(4).B(0).B(0).B(0).B(0).B(8).S("Vector3Serializer").I(20).S("Vector3Serializer").I(20);
    b.B(1).B(1).B(1).B(1).I(20);
    b.B(0x06).I(id + 1).S(id == 50 ? "car2" : "home1").I(4).B(0x09).I(id + 2).B(0x09).I(id + 3);
    // The flags were declared from plot 4 down to plot 1, so the leading 1 of item 60 belongs to
    // `home4CanBePlanted`.
    b.B(id == 50 ? 0 : 1).B(0).B(0).B(0);
  }
  for (int id : {52, 53, 62, 63}) {
    b.B(0x05).I(id).S("Vector3Serializer").I(3).S("z").S("y").S("x").B(0).B(0).B(0).B(11).B(11).B(11).I(20);
    // The members are declared as z, y, x, so the first float is z: object 52 holds z = 5.2, y = 2
    // and x = 1, which the test expects as {1, 2, 5.2}.
    b.F(float(id) / 10).F(2).F(1);
  }
  b.B(0x0B);
  return b.out;
}

TEST(GardenSaveBytes, AnyEncodingOfTheGardensGraphReadsByMemberName) {
  std::string error;
  const auto save = DecodeGardenSave(OtherWritersGarden(), &error);
  ASSERT_TRUE(save) << error;
  EXPECT_EQ(save->a, 9);
  ASSERT_EQ(save->GardenSaveItemList.size(), 3u);
  ASSERT_TRUE(save->GardenSaveItemList[0]);
  // Dropping the empty slot would move the house to index 1 and shorten the list to two.
  EXPECT_FALSE(save->GardenSaveItemList[1]);
  ASSERT_TRUE(save->GardenSaveItemList[2]);
  const GardenSaveItem& car = *save->GardenSaveItemList[0];
  EXPECT_EQ(car.tag, "car2");
  EXPECT_EQ(car.itemState, 4);
  EXPECT_EQ(car.position, (Vector3Serializer{1, 2, 5.2f}));
  EXPECT_EQ(car.scale, (Vector3Serializer{1, 2, 5.3f}));
  EXPECT_FALSE(car.home4CanBePlanted);
  const GardenSaveItem& house = *save->GardenSaveItemList[2];
  EXPECT_EQ(house.tag, "home1");
  EXPECT_TRUE(house.home4CanBePlanted);
  EXPECT_FALSE(house.home1CanBePlanted);
}

TEST(GardenSaveBytes, DamagedAndForeignStreamsAreRefusedWithAReason) {
  GardenSave save;
  save.GardenSaveItemList = {Tree(1, 2), HouseOnPlot2(), Tree(3, 4, "tree2")};
  const std::string good = EncodeGardenSave(save);
  // Changes each occurrence and continues behind the inserted text. The cases below swap in text
  // of equal length, which keeps the length prefixes of the strings right, so the refusal comes
  // from the changed name and not from a broken stream. The count makes sure the pattern still
  // occurs; otherwise the good bytes would go through unchanged.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string bytes = good;
    size_t count = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()), ++count) {
      bytes.replace(at, from.size(), to);
    }
    EXPECT_GT(count, 0u) << from;
    return bytes;
  };
  GardenSave nan = save;
  nan.GardenSaveItemList[1]->position.y = std::numeric_limits<float>::quiet_NaN();
  // The list's count (2 after the "_items" reference to 4) raised beyond its storage of four.
  std::string overCount = good;
  {
    // The explicit length of 9 is needed because the text contains zero bytes. It covers the
    // reference to object 4 (five bytes) and the count 3 (four bytes, lowest first), so offset 5
    // is the count's low byte; writing 5 there claims more items than the four slots.
    const std::string size = std::string("\x09\x04\0\0\0\x03\0\0\0", 9);
    const size_t at = overCount.find(size);
    ASSERT_NE(at, std::string::npos);
    overCount[at + 5] = 5;
  }
  // A member the garden does not know, holding an object of a class it does not know.
  std::string hidden;
  {
    auto document = stream::Read(good);
    ASSERT_TRUE(document);
    stream::Node foreign;
    foreign.className = "System.Data.DataSet";
    foreign.members = {stream::Field("XmlSchema", stream::MemberKind::String, std::string("<x/>"))};
    // The node has to be appended before the member is built, since the reference is the index of
    // the last node, `size() - 1`.
    document->nodes.push_back(foreign);
    document->nodes[document->root].members.push_back(stream::Field(
        "extra", stream::MemberKind::SystemClass, stream::Ref{document->nodes.size() - 1}, "System.Data.DataSet"));
    hidden = stream::Write(*document).value_or("");
  }
  // The root's name is matched together with the byte 2 that follows it, the start of its member
  // count, so "GardenSaveItem" stays untouched. The final case keeps the first 17 bytes, which are
  // one byte and four integers of header, and closes the stream at once without any object.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a foreign object in an extra member", hidden},
      {"another class in the library", replaced("ItemState", "ItemSkate")},
      {"another class as the root", replaced("GardenSave\x02", "GardenSafe\x02")},
      {"another system class", replaced("System.Collections.Generic.List`1", "System.Collections.Generic.Dict`1")},
      {"another library", replaced("Excavator, Version", "Excavaton, Version")},
      {"a count beyond the storage", overCount},
      {"a position that is not a number", EncodeGardenSave(nan)},
      {"an empty stream", ""},
      {"the racer's save", std::string(good.substr(0, 17)) + "\x0B"},
  };
  testing::ExpectRefused(cases, [](std::string_view bytes, std::string* error) { return DecodeGardenSave(bytes, error); });
  // Cut off anywhere, the file is refused, never read in part.
  for (size_t length = 0; length < good.size(); ++length) {
    ASSERT_FALSE(DecodeGardenSave(good.substr(0, length))) << length;
  }
}

TEST(ObjectStream, ShortClassRecordsAndClassArraysRefuseWhatDoesNotAddUp) {
  // Supplies the header, with object 1 as root, and library 2; each body adds its own records and
  // closing byte. That leaves the records in the body as the difference between cases, such as a
  // layout taken from object 7, which was never written, or an array naming library 9.
  auto stream = [](const std::function<void(Bytes&)>& body) {
    Bytes b;
    b.B(0x00).I(1).I(-1).I(1).I(0).B(0x0C).I(2).S("Excavator");
    body(b);
    return b.out;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"layout of an unknown record", stream([](Bytes& b) { b.B(0x01).I(1).I(7).B(0x0B); })},
      {"layout of an array", stream([](Bytes& b) {
         b.B(0x10).I(3).I(0).B(0x05).I(1).S("A").I(1).S("r").B(2).I(2).B(0x01).I(4).I(3).B(0x0A).B(0x0B);
       })},
      {"array of two dimensions", stream([](Bytes& b) { b.B(0x07).I(1).B(2).I(2).I(1).I(1).B(4).S("A").I(2).B(0x0B); })},
      {"jagged array", stream([](Bytes& b) { b.B(0x07).I(1).B(1).I(1).I(1).B(4).S("A").I(2).B(0x0A).B(0x0B); })},
      {"array of a primitive", stream([](Bytes& b) { b.B(0x07).I(1).B(0).I(1).I(1).B(0).B(8).I(5).B(0x0B); })},
      {"array of a class in no library", stream([](Bytes& b) { b.B(0x07).I(1).B(0).I(1).I(1).B(4).S("A").I(9).B(0x0B); })},
      {"class array longer than the limit",
       stream([](Bytes& b) { b.B(0x07).I(1).B(0).I(1).I(1 << 20).B(4).S("A").I(2).B(0x0B); })},
      {"string in a class array", stream([](Bytes& b) { b.B(0x07).I(1).B(0).I(1).I(1).B(4).S("A").I(2).B(0x06).I(3).S("x").B(0x0B); })},
  };
  testing::ExpectRefused(cases, [](std::string_view bytes, std::string* error) { return stream::Read(bytes, error); });
  // A value referenced twice cannot stand inline at both places.
  stream::Document shared;
  // Node 0 points to node 1 from both `p` and `q`, while node 1 is marked `inlined`. An inline
  // value has one place in the stream, so the writer must return nothing and give a reason.
  shared.nodes.resize(2);
  shared.nodes[0].className = "Owner";
  shared.nodes[0].library = "Excavator";
  shared.nodes[0].members = {
      stream::Field("p", stream::MemberKind::Class, stream::Ref{1}, "V", "Excavator"),
      stream::Field("q", stream::MemberKind::Class, stream::Ref{1}, "V", "Excavator"),
  };
  shared.nodes[1].className = "V";
  shared.nodes[1].library = "Excavator";
  shared.nodes[1].inlined = true;
  std::string error;
  EXPECT_FALSE(stream::Write(shared, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orvo::excavator
