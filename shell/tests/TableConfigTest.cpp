// The data tables: strict reading of the two JSON tables tagged "Table", read once, and every kind of
// bad input failing the whole load.
#include <gtest/gtest.h>

#include "shell/config/tables/TableConfigManager.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell {
namespace {

constexpr const char* kTagPath = "Assets/ProjectSpace/Main/Tables/config_tagdataconfig.json";
constexpr const char* kTvPath = "Assets/ProjectSpace/Main/Tables/config_tvdataconfig.json";
constexpr const char* kTagRows = R"([{"id": 1, "tagContent": "动物", "id表格用": "a", "systemTag": 0},
                                     {"id": 2, "tagContent": "交通", "id表格用": "b", "systemTag": 1}])";
constexpr const char* kTvRows = R"([{"id": 10, "name": "儿歌", "type": 1, "url": "https://tv.test/1.mp4"},
                                    {"id": 11, "name": "故事", "type": 2, "url": "https://tv.test/2.mp4"}])";

// Writes small tables into a test package and runs the manager's Init on them.
class TableConfigTest : public testing::ShellContentTest {
 protected:
  void SetUp() override {
    ShellContentTest::SetUp();
    // The manager is a singleton: tables kept from an earlier test would make Init skip its
    // reading. Disposing on both sides guards this test and the next.
    manager().Dispose();
  }
  void TearDown() override {
    manager().Dispose();
    ShellContentTest::TearDown();
  }
  static TableConfigManager& manager() { return TableConfigManager::Instance(); }

  void WriteTables(const std::string& tag, const std::string& tv) {
    // The manifest tags everything below the Tables folder, so a file counts as a table by where
    // it lies.
    WritePackageFile("MainPackage", "package.json", R"({"name": "MainPackage", "version": "1.0.0", "bundles": [
      {"name": "tables", "prefix": "Assets/ProjectSpace/Main/Tables/", "tags": ["Table"]}]})");
    WritePackageFile("MainPackage", kTagPath, tag);
    WritePackageFile("MainPackage", kTvPath, tv);
  }
  // Runs Init to its end.
  void RunInit() {
    // Init is a coroutine and needs a host object in the world to drive it. Reaching its end says
    // nothing about success, so callers check HasInit.
    auto* host = world.CreateWith<testing::RoutineHost>("host");
    auto handle = host->StartRoutine(manager().Init());
    ASSERT_TRUE(world.RunUntil([&] { return !handle.IsRunning(); }, 5.0));
  }
};

TEST_F(TableConfigTest, LoadsBothTablesInFileOrder) {
  WriteTables(kTagRows, kTvRows);
  StartSourcePackage("MainPackage");
  RunInit();
  ASSERT_TRUE(manager().HasInit()) << world.log().Joined();
  const auto& tv = manager().Tables()->TvDataConfig();
  ASSERT_EQ(tv.DataList().size(), 2u);
  // DataList is indexed by position: 0 is the row with id 10 and 1 the row with id 11.
  EXPECT_EQ(tv.DataList()[0]->Name, "儿歌");
  EXPECT_EQ(tv.DataList()[1]->Url, "https://tv.test/2.mp4");
  // Get and the index operator take an id, so tv[10] is the first row here and not an eleventh
  // one.
  EXPECT_EQ(tv.Get(11).Type, 2);
  EXPECT_EQ(tv[10].Name, "儿歌");
  const auto& tag = manager().Tables()->TagDataConfig();
  EXPECT_EQ(tag.Get(2).Id表格用, "b");
  // The text lists the fields in the order of the row's keys, with a comma after the last one too.
  EXPECT_EQ(tag.Get(2).ToString(), "{ id:2,tagContent:交通,id表格用:b,systemTag:1,}");
  EXPECT_EQ(tv.Get(10).ToString(), "{ id:10,name:儿歌,type:1,url:https://tv.test/1.mp4,}");
  EXPECT_TRUE(world.log().Contains(kTvPath));
  EXPECT_TRUE(world.log().Contains("config_tvdataconfig"));
}

// The two lookups differ on an unknown id: GetOrDefault returns null, while Get throws.
TEST_F(TableConfigTest, GetOrDefaultOfAnUnknownIdGivesNone) {
  WriteTables(kTagRows, kTvRows);
  StartSourcePackage("MainPackage");
  RunInit();
  ASSERT_TRUE(manager().HasInit());
  EXPECT_EQ(manager().Tables()->TvDataConfig().GetOrDefault(99), nullptr);
  EXPECT_NE(manager().Tables()->TvDataConfig().GetOrDefault(10), nullptr);
  EXPECT_THROW(manager().Tables()->TvDataConfig().Get(99), std::out_of_range);
}

TEST_F(TableConfigTest, InitTwiceReadsTheFilesOnce) {
  WriteTables(kTagRows, kTvRows);
  StartSourcePackage("MainPackage");
  RunInit();
  RunInit();
  ASSERT_TRUE(manager().HasInit());
  // The path is logged when a file is read, so a count of one after two runs shows that the second
  // Init read nothing.
  EXPECT_EQ(world.log().Count(kTvPath), 1u);
  EXPECT_EQ(world.log().Count(kTagPath), 1u);
}

// Only the tv table varies; it is paired with valid tag rows, so a failure can only come from it.
struct BadTable {
  const char* what;
  std::string tv;
};

// Every violation fails the whole load: no tables, HasInit false, and a log line.
TEST_F(TableConfigTest, BadTablesFailTheWholeLoad) {
  // Types are taken strictly: "1" is not accepted as a number, and 1.5 is refused where truncating
  // would give 1.
  const std::vector<BadTable> cases = {
      {"repeated id", R"([{"id": 1, "name": "a", "type": 1, "url": "u"}, {"id": 1, "name": "b", "type": 2, "url": "v"}])"},
      {"missing key", R"([{"id": 1, "name": "a", "type": 1}])"},
      {"text for an int", R"([{"id": 1, "name": "a", "type": "1", "url": "u"}])"},
      {"int for a text", R"([{"id": 1, "name": 5, "type": 1, "url": "u"}])"},
      {"fraction for an int", R"([{"id": 1.5, "name": "a", "type": 1, "url": "u"}])"},
      {"not an object", R"([[1, "a", 1, "u"]])"},
      {"not an array", R"({"id": 1, "name": "a", "type": 1, "url": "u"})"},
      {"not JSON", R"([{"id": 1,)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The texts are keyed by file name without folder or extension, the same names the error
    // messages use.
    const auto texts = std::map<std::string, std::string>{{"config_tagdataconfig", kTagRows}, {"config_tvdataconfig", c.tv}};
    // Without clearing, the error line of an earlier case would satisfy the check for this one.
    world.log().Clear();
    EXPECT_EQ(TableConfigManager::BuildTables(texts), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "TableConfigManager"));
  }
  // Through the package as well: the repeated id.
  WriteTables(kTagRows, cases[0].tv);
  StartSourcePackage("MainPackage");
  RunInit();
  // The good tag table must not be kept either: after a failure there are no tables at all.
  EXPECT_FALSE(manager().HasInit());
  EXPECT_EQ(manager().Tables(), nullptr);
}

// Writes the manifest and the tv table only. The tag is still found in the package, so the error
// has to name the table that is absent.
TEST_F(TableConfigTest, AMissingTableFileFailsTheLoad) {
  WritePackageFile("MainPackage", "package.json", R"({"name": "MainPackage", "version": "1.0.0", "bundles": [
    {"name": "tables", "prefix": "Assets/ProjectSpace/Main/Tables/", "tags": ["Table"]}]})");
  WritePackageFile("MainPackage", kTvPath, kTvRows);
  StartSourcePackage("MainPackage");
  RunInit();
  EXPECT_FALSE(manager().HasInit());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "config_tagdataconfig"));
}

TEST_F(TableConfigTest, TwoTaggedFilesWithOneNameFailTheLoad) {
  WriteTables(kTagRows, kTvRows);
  // The Old folder lies below the tagged prefix, so this copy is picked up as well. Its rows are
  // identical, but tables are told apart by file name alone, so the clash fails the load.
  WritePackageFile("MainPackage", "Assets/ProjectSpace/Main/Tables/Old/config_tvdataconfig.json", kTvRows);
  StartSourcePackage("MainPackage");
  RunInit();
  EXPECT_FALSE(manager().HasInit());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "two table files are named 'config_tvdataconfig'"));
}

// No package is started here. Init must still come to an end, or RunInit would run into its 5
// second limit.
TEST_F(TableConfigTest, WithoutADefaultPackageInitEndsWithoutTables) {
  RunInit();
  EXPECT_FALSE(manager().HasInit());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "no default package"));
}

}  // namespace
}  // namespace orvo::shell
