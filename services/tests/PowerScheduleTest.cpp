// Snapshots of the persistent values: recording keys, saving, listing and loading snapshot files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/tests/Files.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/PersistenceData.h"
#include "foundation/store/Storage.h"
#include "services/snapshots/PowerSchedule.h"

namespace orvo::services {
namespace {

namespace fs = std::filesystem;
using Dox44::Utils::PersistenceData;
using Dox44::Utils::WXStorage::Storage;

// Checks snapshots of persistent values against a temporary data folder. Constructing a
// PersistenceData adds a head to PowerSchedule's shared list, Save turns that list and the current
// values into a JSON file, and Load or LoadByJson writes the entries of such a record into the
// shared Storage. The heads, the constructor hook and the data folder are static state, so set-up
// redirects and clears them before Init, and tear-down releases them for the next test.
class Snapshots : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path() / "data");
    // Heads left by an earlier test would shift the indexes and counts checked below.
    PowerSchedule::ClearHeads();
    PowerSchedule::Init();
  }
  void TearDown() override {
    engine::storage::DataFolders::Reset();
    // The hook outlives the fixture, so it is removed before other tests construct persistent
    // values.
    Dox44::Utils::PersistenceDataConstructor::SetConstructor(nullptr);
    PowerSchedule::ClearHeads();
  }
  fs::path File(const std::string& name) const { return PowerSchedule::Folder() / (name + ".json"); }
};

TEST_F(Snapshots, ASharedKeyIsRecordedOnceWithItsFirstType) {
  PersistenceData<int32_t> a("Level", 1);
  PersistenceData<int32_t> b("Level", 2);
  PersistenceData<float> c("Speed", 1.5f);
  PersistenceData<bool> d("Music", true);
  PersistenceData<std::string> e("Name", "豆豆");
  const auto& heads = PowerSchedule::HeadList().Heads;
  // Five values give four heads, because a and b share both type and name.
  ASSERT_EQ(heads.size(), 4u);
  // The stored key joins a prefix, the value's type name and the given name.
  EXPECT_EQ(heads[0].Key, "PersistenceData_System.Int32_Level");
  EXPECT_EQ(heads[0].Type, PowerScheduleDataType::Int);
  EXPECT_EQ(heads[1].Type, PowerScheduleDataType::Float);
  EXPECT_EQ(heads[2].Type, PowerScheduleDataType::Bool);
  EXPECT_EQ(heads[3].Type, PowerScheduleDataType::String);
}

TEST_F(Snapshots, SaveWritesTheCompactRecordInOrder) {
  PersistenceData<int32_t> level("Level", 3);
  PersistenceData<float> speed("Speed", 1.5f);
  PersistenceData<bool> music("Music", true);
  PersistenceData<std::string> name("Name", "豆豆");
  const std::string text = PowerSchedule::Save("morning");
  EXPECT_EQ(engine::assets::testing::ReadFile(File("morning")), text);
  // The raw text is compared because parsing would lose the member order and any blanks.
  const std::string expectedStart = R"({"Name":"morning","Timestamp":)";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  const auto root = nlohmann::json::parse(text);
  EXPECT_EQ(root["Timestamp"].get<int32_t>(), Dox44::Utils::DataFormater::NowTimeStamp());
  const auto& schedule = root["Schedule"];
  ASSERT_EQ(schedule.size(), 4u);
  // Numbers are stored as text, and Type 2 is the code for Int. The parsed object dumps its
  // members alphabetically, which here equals the written order.
  EXPECT_EQ(schedule[0].dump(), R"({"Key":"PersistenceData_System.Int32_Level","Type":2,"Value":"3"})");
  EXPECT_EQ(schedule[1]["Value"], "1.5");
  EXPECT_EQ(schedule[2]["Value"], "True");
  EXPECT_EQ(schedule[3]["Value"], "豆豆");
  EXPECT_TRUE(world.log().Contains("save to morning success."));
}

TEST_F(Snapshots, EmptyScheduleAndSavingOverALongerFile) {
  // The old file is far longer than the new record, so a write that did not truncate would leave x
  // characters behind the JSON.
  engine::assets::testing::WriteFile(File("short"), std::string(5000, 'x'));
  const std::string text = PowerSchedule::Save("short");
  EXPECT_NE(text.find(R"("Schedule":[])"), std::string::npos);
  EXPECT_EQ(engine::assets::testing::ReadFile(File("short")), text);
}

TEST_F(Snapshots, LoadAppliesGoodEntriesAndSkipsBadOnes) {
  // Type selects the parser for the text in Value: 0 string, 1 float, 2 int, 3 bool. Entries a and
  // g fail their parser and f has an unknown type; the load as a whole still succeeds.
  const std::string json = R"({"Name":"n","Timestamp":1704067200,"Schedule":[
    {"Key":"a","Type":2,"Value":"abc"},
    {"Key":"b","Type":2,"Value":"42"},
    {"Key":"c","Type":1,"Value":"2.25"},
    {"Key":"d","Type":3,"Value":"False"},
    {"Key":"e","Type":0,"Value":"文本"},
    {"Key":"f","Type":9,"Value":"1"},
    {"Key":"g","Type":1,"Value":"2,5"}]})";
  ASSERT_TRUE(PowerSchedule::LoadByJson(json));
  Storage& store = Storage::Instance();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("b", 0), 42);
  EXPECT_FLOAT_EQ(store.GetFloat("c", 0), 2.25f);
  EXPECT_TRUE(store.HasKey("d"));
  // The default is the opposite of the stored value, so a missing key could not pass.
  EXPECT_FALSE(store.GetBool("d", true));
  EXPECT_EQ(store.GetString("e", ""), "文本");
  EXPECT_FALSE(store.HasKey("f"));
  EXPECT_FALSE(store.HasKey("g"));  // a comma-decimal float is not the invariant form
  EXPECT_TRUE(world.log().Contains("Load schedule n CreateTime:"));
}

TEST_F(Snapshots, BrokenTextIsReportedAndEarlierEntriesStay) {
  EXPECT_FALSE(PowerSchedule::LoadByJson("{not json"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Load schedule use external json string failed msg:"));
  // The second entry has a numeric key and no value. Entries are applied one after another without
  // rollback, so x keeps its 5 although the call returns false.
  EXPECT_FALSE(PowerSchedule::LoadByJson(R"({"Name":"n","Timestamp":1,"Schedule":[
    {"Key":"x","Type":2,"Value":"5"}, {"Key":7}]})"));
  EXPECT_EQ(Storage::Instance().GetInt("x", 0), 5);
}

TEST_F(Snapshots, SavedSnapshotLoadsBackIntoTheStore) {
  PersistenceData<float> speed("Speed", 0.1f);
  PowerSchedule::Save("fast");
  // Moves the live value away from the saved one, so that reading 0.1 below proves the load wrote
  // it.
  speed.SetValue(9.0f);
  ASSERT_TRUE(PowerSchedule::Load("fast"));
  EXPECT_FLOAT_EQ(Storage::Instance().GetFloat("PersistenceData_System.Single_Speed", 0), 0.1f);
  // The shortest text that identifies the float is used, not 0.100000001.
  EXPECT_EQ(PowerSchedule::FloatText(0.1f), "0.1");
}

TEST_F(Snapshots, NamesWithSeparatorsOrDotsAreRefused) {
  // Both separator kinds, a double dot in any place and the empty name are refused: Save answers
  // with an empty string and Load with false.
  for (const std::string bad : {"../evil", "a/b", "a\\b", "..", "", "x..y"}) {
    EXPECT_EQ(PowerSchedule::Save(bad), "") << bad;
    EXPECT_FALSE(PowerSchedule::Load(bad)) << bad;
  }
  EXPECT_FALSE(fs::exists(PowerSchedule::Folder().parent_path() / "evil.json"));
}

TEST_F(Snapshots, LoadingAMissingSnapshotCreatesNoFile) {
  EXPECT_FALSE(PowerSchedule::Load("absent"));
  EXPECT_FALSE(fs::exists(File("absent")));
}

TEST_F(Snapshots, ListingCreatesTheFolderAndStripsTheExtension) {
  // Listing comes before any save, so the folder checked next was created by the listing itself.
  EXPECT_TRUE(PowerSchedule::GetAllSchedule().empty());
  EXPECT_TRUE(fs::is_directory(PowerSchedule::Folder()));
  PowerSchedule::Save("one");
  engine::assets::testing::WriteFile(PowerSchedule::Folder() / "notes.txt", "x");
  EXPECT_EQ(PowerSchedule::GetAllSchedule(), std::vector<std::string>{"one"});
}

}  // namespace
}  // namespace orvo::services
