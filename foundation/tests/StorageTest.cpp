/*
 * Checks the storage of string, int, float and bool entries in a settings backend, down to the
 * exact keys and JSON text. A Storage loads everything when it is constructed, works in memory,
 * and writes on SaveStorage only if there is something to write. Entries are packed into numbered
 * chunks below a size limit, and a separate count says how many chunks belong to the store. The
 * tests often plant or read settings directly, behind the store's back, and construct a second
 * Storage to play a restart. The later ones cover damaged stores, which are set aside under
 * ".corrupt" keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestWorld.h"
#include "foundation/store/Storage.h"

using namespace Dox44::Utils::WXStorage;
using engine::storage::MemorySettingsBackend;
using Ordered = nlohmann::ordered_json;

namespace {

// -999 stands for an absent key, so that a missing count differs from a stored 0. std::get throws
// if the value is there but is no int.
int StoredInt(const MemorySettingsBackend& s, const std::string& key) {
  auto it = s.values().find(key);
  return it == s.values().end() ? -999 : std::get<int>(it->second);
}
std::string StoredString(const MemorySettingsBackend& s, const std::string& key) {
  auto it = s.values().find(key);
  return it == s.values().end() ? "<absent>" : std::get<std::string>(it->second);
}
// Works on ordered_json, which keeps the members in the order of the text; plain json would sort
// them and hide a change of layout.
std::vector<std::string> MemberNames(const Ordered& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

class StorageTest : public engine::testing::WorldTest {
 protected:
  // The raw backend under the store, for planting values and for seeing what a save really wrote.
  MemorySettingsBackend& settings() { return world.settings(); }
};

TEST_F(StorageTest, WritesExactKeysAndChunkLayout) {
  Storage store(&settings());
  store.SetString("name", "Xiao \"Ming\"");
  store.SetInt("coins", -42);
  store.SetFloat("volume", 0.5f);
  store.SetBool("music", true);
  store.SaveStorage();

  EXPECT_EQ(StoredInt(settings(), "Dox44WXCGrowableData_Lenght"), 1);
  const Ordered chunk = Ordered::parse(StoredString(settings(), "Dox44WXCGrowableData_DetailData_0"));
  EXPECT_EQ(MemberNames(chunk),
            (std::vector<std::string>{"StringStorageStr", "IntStorageStr", "FloatStorageStr", "BoolStorageStr"}));
  for (auto& [member, value] : chunk.items()) {
    ASSERT_TRUE(value.is_string()) << member;
    // Each member of a chunk is a string that holds JSON itself, so it takes a second parse to
    // reach the keys and values lists.
    const Ordered inner = Ordered::parse(value.get<std::string>());
    EXPECT_EQ(MemberNames(inner), (std::vector<std::string>{"keys", "values"})) << member;
  }
  const auto inner = [&](const char* m) { return Ordered::parse(chunk[m].get<std::string>()); };
  EXPECT_EQ(inner("StringStorageStr")["keys"], Ordered::array({"name"}));
  EXPECT_EQ(inner("StringStorageStr")["values"], Ordered::array({"Xiao \"Ming\""}));
  EXPECT_EQ(inner("IntStorageStr")["keys"], Ordered::array({"coins"}));
  EXPECT_EQ(inner("IntStorageStr")["values"], Ordered::array({-42}));
  // Comparing with -42 would also accept -42.0, so the number's kind is checked as well.
  EXPECT_TRUE(inner("IntStorageStr")["values"][0].is_number_integer());
  EXPECT_EQ(inner("FloatStorageStr")["keys"], Ordered::array({"volume"}));
  EXPECT_FLOAT_EQ(inner("FloatStorageStr")["values"][0].get<float>(), 0.5f);
  EXPECT_EQ(inner("BoolStorageStr")["keys"], Ordered::array({"music"}));
  EXPECT_EQ(inner("BoolStorageStr")["values"], Ordered::array({true}));
}

TEST_F(StorageTest, SplitsChunksAtLimit) {
  constexpr int kLimit = Dox44WXCGrowableData::MaxLength;
  struct Case {
    int first, second;  // entry measures (key "a"/"b" included)
    int chunks;
  };
  const Case cases[] = {
      {kLimit - 2, 1, 1},  // total 943,103: below the limit, one chunk
      {kLimit - 2, 2, 2},  // total reaches 943,104: the second entry starts a chunk
      {kLimit - 2, 3, 2},  // above
      {kLimit, 1, 2},      // a lone entry of exactly the limit fills a chunk of its own
  };
  for (const auto& c : cases) {
    // A fresh backend per case, so that no chunk of an earlier case is left to be counted or read.
    MemorySettingsBackend backend;
    Storage store(&backend);
    // The key takes one byte of the measure, so the value is one shorter. A second measure of 1
    // therefore means an empty value for "b".
    store.SetString("a", std::string(c.first - 1, 'x'));
    store.SetString("b", std::string(c.second - 1, 'y'));
    store.SaveStorage();
    SCOPED_TRACE(::testing::Message() << c.first << " + " << c.second);
    ASSERT_EQ(StoredInt(backend, "Dox44WXCGrowableData_Lenght"), c.chunks);
    const auto keysOf = [&](int i) {
      auto chunk = Ordered::parse(StoredString(backend, Dox44WXCGrowableData::GetDetailDataKey(i)));
      return Ordered::parse(chunk["StringStorageStr"].get<std::string>())["keys"];
    };
    if (c.chunks == 1) {
      EXPECT_EQ(keysOf(0), Ordered::array({"a", "b"}));
    } else {
      EXPECT_EQ(keysOf(0), Ordered::array({"a"}));
      EXPECT_EQ(keysOf(1), Ordered::array({"b"}));
    }
  }
}

TEST_F(StorageTest, EntryMeasureCountsUtf8BytesAndValueText) {
  // The measure is the key's UTF-8 bytes plus the value's text. The key has 3 bytes and the value
  // 2 times 3, which makes 9.
  EXPECT_EQ(Dox44WXCLengthWatch::GetDataLength(std::pair<const std::string, std::string>("键", "值值")), 9);
  // One byte of key and the four characters of -120.
  EXPECT_EQ(Dox44WXCLengthWatch::GetDataLength(std::pair<const std::string, int32_t>("k", -120)), 5);
  EXPECT_EQ(Dox44WXCLengthWatch::GetDataLength(std::pair<const std::string, float>("k", 1.5f)), 4);
  EXPECT_EQ(Dox44WXCLengthWatch::GetDataLength(std::pair<const std::string, bool>("k", true)), 5);
  // The word false is one character longer than true, so the same key measures 6 and not 5.
  EXPECT_EQ(Dox44WXCLengthWatch::GetDataLength(std::pair<const std::string, bool>("k", false)), 6);
}

TEST_F(StorageTest, KindsShareChunks) {
  Storage store(&settings());
  // With its key this entry measures the limit minus 9. The int brings the total to the limit
  // minus 1, and the bool would bring it to the limit plus 5, so the bool starts chunk 1.
  store.SetString("s", std::string(Dox44WXCGrowableData::MaxLength - 10, 'x'));
  store.SetInt("i", 1234567);  // measure 8: still fits
  store.SetBool("b", false);    // measure 6: would reach the limit
  store.SaveStorage();
  ASSERT_EQ(StoredInt(settings(), "Dox44WXCGrowableData_Lenght"), 2);
  auto c0 = Ordered::parse(StoredString(settings(), "Dox44WXCGrowableData_DetailData_0"));
  auto c1 = Ordered::parse(StoredString(settings(), "Dox44WXCGrowableData_DetailData_1"));
  EXPECT_EQ(Ordered::parse(c0["IntStorageStr"].get<std::string>())["keys"], Ordered::array({"i"}));
  EXPECT_EQ(Ordered::parse(c1["BoolStorageStr"].get<std::string>())["keys"], Ordered::array({"b"}));
  // A chunk carries all four members, with empty lists for the kinds it has no entry of.
  EXPECT_EQ(Ordered::parse(c1["StringStorageStr"].get<std::string>())["keys"], Ordered::array());
}

TEST_F(StorageTest, WritesNothingWithoutChange) {
  Storage store(&settings());
  EXPECT_EQ(store.GetInt("missing", 7), 7);  // a default is kept but is no change
  store.SaveStorage();
  EXPECT_TRUE(settings().values().empty());

  store.SetInt("x", 1);
  store.SaveStorage();
  // Planted behind the store's back: a save that wrote anything would put the real chunk over it.
  settings().Set("Dox44WXCGrowableData_DetailData_0", std::string("sentinel"));
  store.SaveStorage();  // nothing changed since the write
  EXPECT_EQ(StoredString(settings(), "Dox44WXCGrowableData_DetailData_0"), "sentinel");
}

TEST_F(StorageTest, EmptyStoreSavesCountZero) {
  {
    Storage store(&settings());
    store.SetInt("x", 1);
    store.SaveStorage();
    // No string has this key, so the int entry is the one removed, and the removal counts as a
    // change that the next save writes.
    store.DeleteKey("x");
    store.SaveStorage();
  }
  EXPECT_EQ(StoredInt(settings(), "Dox44WXCGrowableData_Lenght"), 0);
  Storage reloaded(&settings());
  EXPECT_FALSE(reloaded.HasKey("x"));
  EXPECT_EQ(reloaded.content().GetTotalRowCount(), 0u);
  // An emptied store is no damaged one: nothing is set aside.
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "Storage"));
  // A count of zero beside a chunk that is still present is treated as damage, so this also shows
  // that the save left no old chunk 0 behind.
  EXPECT_FALSE(settings().Has("Dox44WXCGrowableData_Lenght.corrupt"));
}

TEST_F(StorageTest, RestartRoundTripsAllKinds) {
  {
    Storage store(&settings());
    store.SetString("k", "text");
    store.SetInt("k", 5);  // the same key as a second, independent entry
    // The smallest int32 has no positive counterpart, so it would show a conversion that handles
    // sign and digits apart.
    store.SetInt("n", INT32_MIN);
    store.SetFloat("f", 0.1f);
    store.SetBool("b", true);
    store.SetString("u", "中文\n\t\"q\"");
    store.SetString("raw \xf3\xf3", "bytes \xff\xe4\xb8");  // not UTF-8: the settings hold them as they are
    // Reading a missing key keeps the default as an entry. It is written here because the setters
    // above have already marked the store as changed.
    store.GetInt("defaulted", 3);
    store.SaveStorage();
  }
  Storage store(&settings());
  EXPECT_EQ(store.GetString("k", "?"), "text");
  EXPECT_EQ(store.GetInt("k", -1), 5);
  EXPECT_EQ(store.GetInt("n", 0), INT32_MIN);
  // Compared exactly and not within a tolerance: the written text must read back as the very same
  // float.
  EXPECT_EQ(store.GetFloat("f", 0), 0.1f);
  EXPECT_TRUE(store.GetBool("b", false));
  EXPECT_EQ(store.GetString("u", ""), "中文\n\t\"q\"");
  EXPECT_EQ(store.GetString("raw \xf3\xf3", ""), "bytes \xff\xe4\xb8");
  EXPECT_TRUE(store.HasKey("defaulted"));  // a default reaches the settings with a save that writes
  // Reading keys that exist, whatever their kind, leaves the store unchanged.
  EXPECT_FALSE(store.changed());
}

TEST_F(StorageTest, DeleteKeyRemovesStringEntryOnlyAndIsSaved) {
  {
    Storage store(&settings());
    store.SetString("k", "text");
    store.SetInt("k", 5);
    store.SaveStorage();
    store.DeleteKey("k");
    EXPECT_TRUE(store.HasKey("k"));  // the int entry is still there
    EXPECT_FALSE(store.content().StringStorages.count("k"));
    EXPECT_EQ(store.GetInt("k", -1), 5);
    // One call removes one entry. The first took the string, so this one takes the int, and only
    // then is the key gone from every kind.
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
  }
  {
    Storage store(&settings());
    store.SetString("k", "text");
    store.SetInt("k", 5);
    store.SaveStorage();
    store.DeleteKey("k");
    store.SaveStorage();  // no setter in between: the deletion alone must be written
  }
  Storage store(&settings());
  EXPECT_FALSE(store.content().StringStorages.count("k"));
  EXPECT_EQ(store.GetInt("k", -1), 5);
}

TEST_F(StorageTest, DeletingNothingMarksNoChange) {
  Storage store(&settings());
  store.DeleteKey("absent");
  EXPECT_FALSE(store.changed());
}

TEST_F(StorageTest, FirstRunAndOldChunksBeyondCount) {
  Storage empty(&settings());
  // No count and no chunks means a first run, which loads as an empty store.
  EXPECT_EQ(empty.content().GetTotalRowCount(), 0u);

  settings().Set("Dox44WXCGrowableData_Lenght", 1);
  // The empty StringStorageStr and the two members that are not there simply give no entries. The
  // int lists have two keys and one value, so one pair is read.
  settings().Set("Dox44WXCGrowableData_DetailData_0", std::string(R"({"StringStorageStr":"","IntStorageStr":"{\"keys\":[\"a\",\"b\"],\"values\":[1]}"})"));
  settings().Set("Dox44WXCGrowableData_DetailData_1", std::string(R"({"IntStorageStr":"{\"keys\":[\"old\"],\"values\":[9]}"})"));
  Storage store(&settings());
  EXPECT_EQ(store.GetInt("a", 0), 1);
  EXPECT_FALSE(store.HasKey("b"));    // only the first min(keys, values) pairs
  EXPECT_FALSE(store.HasKey("old"));  // chunks at or beyond the count are never read
}

TEST_F(StorageTest, ReadsAnyEquivalentJsonLayout) {
  // Written by another JSON writer: spaces, other member order, \u escapes, numbers as floats.
  const std::string inner = R"({ "values" : [ "\u4e2d\ud83d\ude00", "x" ], "keys" : [ "s", "t" ] })";
  // 2.0 has a whole value and loads as the int 2. Skipping "bad" must not shift the pairing, so k
  // still gets 3.
  const std::string ints = R"({"keys":["i","j","k"],"values":[2.0, "bad", 3]})";
  // Extra belongs to no kind and is ignored.
  nlohmann::json chunk = {{"StringStorageStr", inner}, {"IntStorageStr", ints}, {"Extra", 5}};
  settings().Set("Dox44WXCGrowableData_Lenght", 1);
  settings().Set("Dox44WXCGrowableData_DetailData_0", " " + chunk.dump(2) + "\n");
  Storage store(&settings());
  EXPECT_EQ(store.GetString("s", ""), "中\xF0\x9F\x98\x80");
  EXPECT_EQ(store.GetString("t", ""), "x");
  EXPECT_EQ(store.GetInt("i", 0), 2);
  EXPECT_FALSE(store.HasKey("j"));  // a value of the wrong kind is skipped, and logged
  EXPECT_EQ(store.GetInt("k", 0), 3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "wrong kind"));
}

TEST_F(StorageTest, DamagedChunkIsLoggedAndLoadsEmpty) {
  settings().Set("Dox44WXCGrowableData_Lenght", 2);
  settings().Set("Dox44WXCGrowableData_DetailData_0", std::string("{not json"));
  settings().Set("Dox44WXCGrowableData_DetailData_1", std::string(R"({"BoolStorageStr":"{\"keys\":[\"ok\"],\"values\":[true]}"})"));
  Storage store(&settings());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Dox44WXCGrowableData_DetailData_0"));
  // Chunk 1 still loads although chunk 0 could not be parsed: damage stays within its own chunk.
  EXPECT_TRUE(store.GetBool("ok", false));
  // The damaged chunk is kept aside, not overwritten by the next save.
  store.SaveStorage();
  EXPECT_EQ(StoredString(settings(), "Dox44WXCGrowableData_DetailData_0.corrupt"), "{not json");
}

TEST_F(StorageTest, InstanceUsesTheWorldSettings) {
  Storage::Instance().SetInt("x", 4);
  EXPECT_EQ(&Storage::Instance(), &Storage::Instance());
  Storage::Instance().SaveStorage();
  EXPECT_EQ(StoredInt(settings(), "Dox44WXCGrowableData_Lenght"), 1);
}

}  // namespace

namespace {

constexpr const char* kCount = "Dox44WXCGrowableData_Lenght";
constexpr const char* kChunk0 = "Dox44WXCGrowableData_DetailData_0";
// One int entry, coins = 40. The value differs from the getters' default of 0, so the tests can
// tell whether the chunk was loaded.
const std::string kGoodChunk = R"({"IntStorageStr":"{\"keys\":[\"coins\"],\"values\":[40]}"})";

// A store that cannot be read as a whole keeps every stored key under "<key>.corrupt" through the next
// saves, and what did read is written again.
TEST_F(StorageTest, UnreadableStoreIsSetAsideBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    engine::storage::SettingValue count;
    engine::storage::SettingValue chunk0;
    bool loadsChunk0;  // a count of the wrong kind: every chunk present still loads
    bool loadsChunk1;  // a damaged chunk: the chunks that read still load
  };
  // The expected loads follow from where the damage is. A count of the wrong kind says nothing
  // about the chunks, so both load. A count of zero or below is taken at its word, so neither
  // loads. With a count of 2 and a damaged chunk 0, only chunk 1 loads.
  const Case cases[] = {
      {"count not an integer", std::string("2"), kGoodChunk, true, true},
      {"count as a float", 2.0f, kGoodChunk, true, true},
      {"count zero with chunks present", 0, kGoodChunk, false, false},
      {"count negative", -3, kGoodChunk, false, false},
      {"chunk not JSON", 2, std::string("{\"IntStorageStr\":\"{\\\"keys\\\":[\\\"coins\\\"],"), false, true},
      {"chunk not an object", 2, std::string("[1,2]"), false, true},
      {"chunk member not a text", 2, std::string(R"({"IntStorageStr":{"keys":["coins"],"values":[40]}})"), false, true},
      {"inner text not JSON", 2, std::string(R"({"IntStorageStr":"{\"keys\":[\"coins\"],\"values\":[40"})"), false,
       true},
      {"inner lists not arrays", 2, std::string(R"({"IntStorageStr":"{\"keys\":\"coins\",\"values\":40}"})"), false,
       true},
      {"chunk not a text", 2, 17, false, true},
  };
  const std::string chunk1 = R"({"BoolStorageStr":"{\"keys\":[\"music\"],\"values\":[true]}"})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are shared by all cases, and a ".corrupt" key left by one would satisfy the
    // checks of the next.
    settings().DeleteAll();
    world.log().Clear();
    settings().Set(kCount, c.count);
    settings().Set(kChunk0, c.chunk0);
    settings().Set("Dox44WXCGrowableData_DetailData_1", chunk1);
    {
      Storage store(&settings());
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "renamed to \"<key>.corrupt\""));
      EXPECT_EQ(store.GetInt("coins", 0), c.loadsChunk0 ? 40 : 0);
      EXPECT_EQ(store.GetBool("music", false), c.loadsChunk1);
      store.SaveStorage();  // nothing set: what loaded is still written back
      // A second save after the rescue must write the new entry and leave the ".corrupt" copies
      // alone.
      store.SetInt("later", 1);
      store.SaveStorage();
    }
    // Compares the kind as well as the value, so the text "2" set aside as the int 2 would fail.
    EXPECT_EQ(settings().Get(std::string(kCount) + ".corrupt"), std::optional(c.count));
    EXPECT_EQ(settings().Get(std::string(kChunk0) + ".corrupt"), std::optional(c.chunk0));
    Storage reloaded(&settings());
    EXPECT_EQ(reloaded.GetInt("later", 0), 1);
    EXPECT_EQ(reloaded.GetBool("music", false), c.loadsChunk1);
    EXPECT_EQ(reloaded.GetInt("coins", 0), c.loadsChunk0 ? 40 : 0);
  }
}

// Through the settings file: a count the file backend cannot read as an integer is damage, not a first run.
// The store is set aside with the count as it was, every value of every chunk stays readable, and the next
// save leaves no chunk that its count does not reach.
TEST_F(StorageTest, ACountOfTheWrongKindInTheSettingsFileIsSetAsideAndEveryChunkStillLoads) {
  // Each entry measures 400,003: two bytes of key, the text and one digit. Two of them make
  // 800,006 and fit, a third would make 1,200,009, so s2 goes to chunk 1.
  const std::string big(400000, 'x');  // three of these need two chunks
  // The file holds a setting as an object whose one member names its kind, such as {"int":2}.
  // These are a text under int, a fraction under int, a setting of another kind, no object at all,
  // and two kinds at once.
  const std::vector<std::string> counts = {R"({"int":"2"})", R"({"int":2.5})", R"({"string":"2"})", R"([2])",
                                           R"({"int":2,"float":2})"};
  auto expectEveryValue = [&](Storage& store, int coins) {
    // EXPECT_TRUE on the comparison prints only the index on failure; EXPECT_EQ would print two
    // texts of 400,000 characters.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(store.GetString("s" + std::to_string(i)) == big + std::to_string(i)) << i;
    EXPECT_EQ(store.GetInt("coins"), coins);
  };
  for (const auto& count : counts) {
    SCOPED_TRACE(count);
    engine::testing::TempDir dir;
    const auto file = dir.path() / "settings.json";
    {
      engine::storage::FileSettingsBackend backend(file);
      Storage store(&backend);
      for (int i = 0; i < 3; ++i) store.SetString("s" + std::to_string(i), big + std::to_string(i));
      store.SetInt("coins", 40);
      store.SaveStorage();
      // SaveStorage only hands the values to the backend; this call writes them to the file that
      // is edited below.
      ASSERT_TRUE(backend.Save());
    }
    auto doc = nlohmann::json::parse(std::ifstream(file));
    // Confirms the count's layout in the file and that there really are two chunks, before the
    // count is swapped for a damaged one.
    ASSERT_EQ(doc[kCount], nlohmann::json({{"int", 2}}));
    doc[kCount] = nlohmann::json::parse(count);
    std::ofstream(file, std::ios::trunc) << doc.dump();
    // Messages of the earlier rounds contain the same text and would satisfy the check that
    // follows.
    world.log().Clear();
    {
      engine::storage::FileSettingsBackend backend(file);
      Storage store(&backend);
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "renamed to \"<key>.corrupt\"")) << world.log().Joined();
      expectEveryValue(store, 40);
      // A value other than the stored 40 gives the save a real change and lets the last reload
      // prove that it reads the new data.
      store.SetInt("coins", 41);
      store.SaveStorage();
      ASSERT_TRUE(backend.Save());
    }
    const auto saved = nlohmann::json::parse(std::ifstream(file));
    ASSERT_TRUE(saved.contains(std::string(kCount) + ".corrupt"));
    EXPECT_EQ(saved[std::string(kCount) + ".corrupt"], nlohmann::json::parse(count)) << "the count is kept as it was";
    ASSERT_TRUE(saved.contains(kCount) && saved[kCount].contains("int"));
    const int written = saved[kCount]["int"].get<int>();
    for (const auto& [key, value] : saved.items()) {
      const std::string prefix = "Dox44WXCGrowableData_DetailData_";
      // rfind from position 0 tests for the prefix at the start. Keys with a dot are the copies
      // set aside, which the count does not cover.
      if (key.rfind(prefix, 0) == 0 && key.find('.') == std::string::npos) {
        // Indices start at 0, so a count of 2 reaches chunks 0 and 1. A chunk left beyond it could
        // come back as old data if the count were damaged again.
        EXPECT_LT(std::stoi(key.substr(prefix.size())), written) << key << " cannot be reached";
      }
    }
    world.log().Clear();
    engine::storage::FileSettingsBackend backend(file);
    Storage reloaded(&backend);
    // The ".corrupt" keys are still in the file, but they must not be taken for new damage.
    EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "corrupt")) << world.log().Joined();
    expectEveryValue(reloaded, 41);
  }
}

// The store's save writes what splitting into chunks and saving those writes, byte for byte: three chunks,
// every kind, entries kept as read (one without a string key, one shadowing a getter's default), and empty.
TEST_F(StorageTest, SavingWritesExactlyTheSplitChunks) {
  Dox44WXCDetailData content;
  const std::string big(300000, 'b');
  // Each value is a little over 300,000 bytes, so three fit in a chunk and seven need three
  // chunks. The quote, the line break and the control character have to be escaped in JSON, and
  // the Chinese character takes several bytes.
  for (int i = 0; i < 7; ++i) content.StringStorages["s" + std::to_string(i)] = big + "\"\n\x01中" + std::to_string(i);
  for (int i = 0; i < 50; ++i) content.IntStorages["i" + std::to_string(i)] = i * 1000 - 7;
  content.FloatStorages["f"] = 0.1f;
  content.BoolStorages["t"] = true;
  // A kept entry holds its key as text, if it has one, and then the raw JSON of key and value.
  // Here the value is the text "7" where an int belongs.
  content.IntKept.push_back({std::string("kept"), R"("kept")", R"("7")"});
  // The key is the number 3, so there is no text key and a setter cannot address this entry by
  // name.
  content.IntKept.push_back({std::nullopt, "3", "1e300"});
  content.IntStorages["kept"] = 0;  // a getter's default beside the kept entry
  content.FloatKept.push_back({std::string("g"), R"("g")", "1e300"});
  // The empty content goes through the same comparison, because saving nothing must also deal with
  // a chunk that is already there.
  for (const Dox44WXCDetailData& c : {content, Dox44WXCDetailData()}) {
    MemorySettingsBackend split, direct;
    // Both backends start with an old chunk 0, so the two ways of saving must agree on replacing
    // or removing it, too.
    split.Set(kChunk0, std::string("old"));
    direct.Set(kChunk0, std::string("old"));
    Dox44WXCDataHandler::SplitData(c).SaveToStorage(split);
    Dox44WXCDataHandler::SaveSplit(c, direct);
    EXPECT_TRUE(split.values() == direct.values());
    // Seven large strings give three chunks; the empty content must still write a count, and that
    // count is 0.
    EXPECT_EQ(StoredInt(direct, kCount), c.StringStorages.empty() ? 0 : 3);
  }
}

TEST_F(StorageTest, HugeChunkCountIsBoundedByTheChunksPresent) {
  // The largest int32. Loading must be bounded by the chunks that exist, not try two thousand
  // million keys.
  settings().Set(kCount, INT32_MAX);
  settings().Set(kChunk0, kGoodChunk);
  Storage store(&settings());
  EXPECT_EQ(store.GetInt("coins", 0), 40);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "2147483647 but 1 chunks are present"));
  store.SetInt("coins", 41);
  store.SaveStorage();
  // The save writes the count afresh from the content, so the wrong number does not survive it.
  EXPECT_EQ(StoredInt(settings(), kCount), 1);
}

// Entries the code cannot use stay in the file as they were, through saves, until a setter replaces them;
// a getter's default does not.
TEST_F(StorageTest, EntriesOfTheWrongKindAreKeptAsTheyAre) {
  // Of the ints only c is usable: a is a text, b is out of range, d is a fraction, and the last
  // key is no string. In the other kinds n, f and t do not fit, f because 1e300 is beyond a float.
  nlohmann::json chunk = {
      {"StringStorageStr", R"({"keys":["s","n"],"values":["ok",5]})"},
      {"IntStorageStr", R"({"keys":["a","b","c","d",3],"values":["7",1e300,12,7.5,1]})"},
      {"FloatStorageStr", R"({"keys":["f","g"],"values":[1e300,0.25]})"},
      {"BoolStorageStr", R"({"keys":["t"],"values":["true"]})"},
  };
  settings().Set(kCount, 1);
  settings().Set(kChunk0, chunk.dump());
  {
    Storage store(&settings());
    EXPECT_EQ(store.GetInt("c", 0), 12);
    EXPECT_EQ(store.GetFloat("g", 0), 0.25f);
    EXPECT_EQ(store.GetInt("a", 9), 9);  // the default is used, the kept "7" stays
    // One message per kind and not per entry: the int list alone has four entries that are kept.
    EXPECT_EQ(world.log().Count("kept as they are"), 4u);
    store.SetInt("b", 4);  // a setter replaces the kept 1e300
    store.SaveStorage();
    // Makes a second save that really writes, to show that the kept entries are carried through
    // more than one.
    store.SetInt("c", 13);
    store.SaveStorage();
  }
  EXPECT_EQ(world.log().Count("kept as they are"), 4u);  // logged once, at load
  const auto saved = nlohmann::json::parse(StoredString(settings(), kChunk0));
  const std::string intText = saved["IntStorageStr"].get<std::string>();
  // b has left the kept entries because the setter gave it a usable value. The others keep their
  // order and their pairing: a with "7", d with 7.5 and 3 with 1.
  EXPECT_NE(intText.find(R"("a","d",3)"), std::string::npos) << intText;
  EXPECT_NE(intText.find(R"("7",7.5,1)"), std::string::npos) << intText;
  EXPECT_EQ(intText.find("1e300"), std::string::npos) << intText;
  EXPECT_NE(saved["FloatStorageStr"].get<std::string>().find("1e300"), std::string::npos);
  EXPECT_NE(saved["BoolStorageStr"].get<std::string>().find(R"("true")"), std::string::npos);
  EXPECT_NE(saved["StringStorageStr"].get<std::string>().find(R"("n")"), std::string::npos);
  Storage reloaded(&settings());
  EXPECT_EQ(reloaded.GetInt("b", 0), 4);
  EXPECT_EQ(reloaded.GetInt("c", 0), 13);
  EXPECT_EQ(reloaded.GetString("s", ""), "ok");
  // The default of 9 that GetInt used for a was not written beside the kept "7", so the reload
  // finds no usable int under that key.
  EXPECT_FALSE(reloaded.content().IntStorages.count("a"));
}

}  // namespace
