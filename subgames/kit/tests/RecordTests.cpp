/*
 * Tests the progress records of the sub-games, each a small JSON file of finished scenes, and the
 * file helpers that go with them. A control reads its file in the ready hook, answers from memory,
 * and writes on each change, on pause and at shutdown, so a restart is played by making a second
 * control on the same path. Much of the care goes to files that cannot be read or written: the
 * tests compare exact bytes to prove that saved progress is not lost. The fixture points the
 * persistent data folder at the test world's own directory.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/records/FileToolkit.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::kit {
namespace {

namespace fs = std::filesystem;

// Read in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, which then fails the comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the bytes are in the
  // file before the caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

class RecordTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { engine::storage::DataFolders::SetPersistentData(world.dataDir().path()); }
  // The folder is shared by the whole process; without the reset later tests would still point at
  // this world's directory.
  void TearDown() override { engine::storage::DataFolders::Reset(); }
  // Joined as strings because relative begins with a slash: the path operator would take it for an
  // absolute path and drop the left side.
  fs::path Data(const std::string& relative) const { return fs::path(world.dataDir().path()).string() + "/GameFiles" + relative; }
};

// One integer-keyed record of every sub-game, driven through its own operation names.
struct IntRecordCase {
  std::string name;
  std::string relativePath;
  std::function<std::string()> path;
  // Makes a fresh control (as a new scene would), runs its ready hook and returns query/record/shutdown.
  std::function<void(std::function<bool(int)>&, std::function<void(int, bool)>&, std::function<void()>&,
                     std::shared_ptr<void>&)>
      make;
};

// Each control names its getter and setter differently, so they come in as member pointers and one
// test can drive them all through the same three functions.
template <class Control, bool (Control::*Get)(int32_t) const, void (Control::*Set)(int32_t, bool)>
IntRecordCase CaseFor(const std::string& name, std::string (*path)()) {
  IntRecordCase c;
  c.name = name;
  c.relativePath = Control::kRelativePath;
  c.path = path;
  c.make = [](std::function<bool(int)>& query, std::function<void(int, bool)>& record, std::function<void()>& shutdown,
              std::shared_ptr<void>& holder) {
    auto control = std::make_shared<Control>();
    control->OnReady();
    Control* raw = control.get();
    // The lambdas hold a bare pointer, so they work only as long as the holder keeps the control
    // alive.
    query = [raw](int key) { return (raw->*Get)(key); };
    record = [raw](int key, bool finished) { (raw->*Set)(key, finished); };
    shutdown = [raw] { raw->OnShutdown(); };
    // Set last: this may destroy the control of an earlier call, and by now the three functions
    // point to the new one.
    holder = control;
  };
  return c;
}

// The order matters, as the test below pairs these cases with its expected paths by index. The
// train control really does carry the bus names on its methods.
std::vector<IntRecordCase> IntRecordCases() {
  return {
      CaseFor<bus::BusMainTaskRecordGlobalControl, &bus::BusMainTaskRecordGlobalControl::GetBusMainTaskSceneFinished,
              &bus::BusMainTaskRecordGlobalControl::SetBusMainTaskSceneFinished>(
          "bus", &bus::BusMainTaskRecordGlobalControl::BusMainTaskRecordPath),
      CaseFor<train::TdMainTaskRecordGlobalControl, &train::TdMainTaskRecordGlobalControl::GetBusMainTaskSceneFinished,
              &train::TdMainTaskRecordGlobalControl::SetBusMainTaskSceneFinished>(
          "train", &train::TdMainTaskRecordGlobalControl::TdMainTaskRecordPath),
      CaseFor<tractor::TractorMainTaskRecordGlobalControl,
              &tractor::TractorMainTaskRecordGlobalControl::GetTractorMainTaskSceneFinished,
              &tractor::TractorMainTaskRecordGlobalControl::SetTractorMainTaskSceneFinished>(
          "tractor", &tractor::TractorMainTaskRecordGlobalControl::MainTaskRecordPath),
      CaseFor<shapes::GraphMainTaskRecordGlobalControl,
              &shapes::GraphMainTaskRecordGlobalControl::GetGraphMainTaskSceneFinished,
              &shapes::GraphMainTaskRecordGlobalControl::SetGraphMainTaskSceneFinished>(
          "shapes", &shapes::GraphMainTaskRecordGlobalControl::GraphMainTaskRecordPath),
  };
}

TEST_F(RecordTest, EveryRecordWritesItsExactBytesAndSurvivesARestart) {
  // Written out by hand and not taken from the controls: a changed path constant would leave the
  // children's existing records behind, and must fail here.
  const std::vector<std::pair<std::string, std::string>> expectedPaths = {
      {"bus", "/BusData/BusMainTaskRecord.json"},
      {"train", "/TdData/TdMainTaskRecord.json"},
      {"tractor", "/TractorData/TractorMainTaskRecord.json"},
      {"shapes", "/GraphData/GraphMainTaskRecord.json"}};
  auto cases = IntRecordCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.relativePath, expectedPaths[i].second);
    EXPECT_EQ(c.path(), Data(c.relativePath).string());
    std::function<bool(int)> query;
    std::function<void(int, bool)> record;
    std::function<void()> shutdown;
    std::shared_ptr<void> holder;
    c.make(query, record, shutdown, holder);
    EXPECT_FALSE(query(1));
    EXPECT_FALSE(fs::exists(Data(c.relativePath))) << "a missing file is not created by the load";
    // The setter itself writes the file; the next check comes before shutdown has run.
    record(1, true);
    EXPECT_EQ(ReadFile(Data(c.relativePath)), R"([{"SceneID":1,"Finished":true}])");
    shutdown();
    EXPECT_EQ(ReadFile(Data(c.relativePath)), R"([{"SceneID":1,"Finished":true}])");

    // A new scene: the record reads the file back.
    c.make(query, record, shutdown, holder);
    EXPECT_TRUE(query(1));
    EXPECT_FALSE(query(2));
    // A false for a new scene is stored as an entry of its own. Scene 1 is switched off and on in
    // place, so it stays ahead of scene 3 in the file.
    record(3, false);
    record(1, false);
    record(1, true);
    EXPECT_EQ(ReadFile(Data(c.relativePath)), R"([{"SceneID":1,"Finished":true},{"SceneID":3,"Finished":false}])");
  }
}

TEST_F(RecordTest, ExcavatorManagerLoadsInInitAndSavesInRelease) {
  const fs::path file = Data("/ExcavatorData/ExcavatorMainTaskRecord.json");
  {
    excavator::ExcavatorRecordManager manager;
    manager.Init();
    // Key 0 is a scene like the others and must not be taken for a missing one.
    manager.SetMainTaskSceneFinished(0, true);
    manager.Release();
  }
  EXPECT_EQ(ReadFile(file), R"([{"SceneID":0,"Finished":true}])");
  // The Chinese text is the success message, which says that the object was stored.
  EXPECT_FALSE(world.log().Contains("成功存储对象")) << "the excavator's manager logs nothing on success";
  excavator::ExcavatorRecordManager again;
  again.Init();
  EXPECT_TRUE(again.GetMainTaskSceneFinished(0));
}

TEST_F(RecordTest, TheFirstOfTwoEqualKeysAnswersAndIsUpdated) {
  const auto path = bus::BusMainTaskRecordGlobalControl::BusMainTaskRecordPath();
  // The second entry's keys are in lower case: they are read all the same, and saving writes them
  // back in the usual spelling.
  WriteFile(path, R"([ {"SceneID": 2, "Finished": false}, {"sceneid": 2, "finished": true} ])");
  bus::BusMainTaskRecordGlobalControl control;
  control.OnReady();
  // The first entry says false and the second true, so false shows that the first one answers.
  EXPECT_FALSE(control.GetBusMainTaskSceneFinished(2));
  control.SetBusMainTaskSceneFinished(2, true);
  // Both entries are still there: saving does not merge duplicates.
  EXPECT_EQ(ReadFile(path), R"([{"SceneID":2,"Finished":true},{"SceneID":2,"Finished":true}])");
}

TEST_F(RecordTest, RubbishKeysAreCaseSensitiveAndChineseStaysUtf8) {
  const auto path = rubbish::RubbishMainTaskRecordGlobalControl::RubbishMainTaskRecordPath();
  EXPECT_EQ(path, Data("/RubbishData/RubbishMainTaskRecord.json").string());
  {
    rubbish::RubbishMainTaskRecordGlobalControl control;
    control.OnReady();
    control.SetBusMainTaskSceneFinished("start", true);
    // Differs from the key above only in its capital letter, and must become a second entry with
    // its own value.
    control.SetBusMainTaskSceneFinished("Start", false);
    control.SetBusMainTaskSceneFinished("路线一", true);
    EXPECT_TRUE(control.GetBusMainTaskSceneFinished("start"));
    EXPECT_FALSE(control.GetBusMainTaskSceneFinished("Start"));
  }
  EXPECT_EQ(ReadFile(path),
            "[{\"SceneName\":\"start\",\"Finished\":true},{\"SceneName\":\"Start\",\"Finished\":false},"
            "{\"SceneName\":\"\xE8\xB7\xAF\xE7\xBA\xBF\xE4\xB8\x80\",\"Finished\":true}]");
  rubbish::RubbishMainTaskRecordGlobalControl again;
  again.OnReady();
  EXPECT_TRUE(again.GetBusMainTaskSceneFinished("路线一"));
}

TEST_F(RecordTest, ADamagedFileIsKeptAsideBeforeAnythingWrites) {
  const auto path = shapes::GraphMainTaskRecordGlobalControl::GraphMainTaskRecordPath();
  // The kinds of damage are a file cut short, a null, an object in place of the list, a key of the
  // wrong type, and a list of something other than entries. The last four are valid JSON, so
  // parsing alone does not find them.
  const std::vector<std::string> damaged = {"[{\"SceneID\":1,\"Finished\":tr", "null", "{\"SceneID\":1}",
                                            "[{\"SceneID\":\"one\",\"Finished\":true}]", "[7]"};
  for (const auto& bytes : damaged) {
    SCOPED_TRACE(bytes);
    // Clears the copy from the round before, so that the check below sees only what this round set
    // aside.
    fs::remove(path + ".corrupt");
    WriteFile(path, bytes);
    shapes::GraphMainTaskRecordGlobalControl control;
    control.OnReady();
    EXPECT_FALSE(control.GetGraphMainTaskSceneFinished(1));
    EXPECT_EQ(ReadFile(path + ".corrupt"), bytes) << "the damaged bytes are kept";
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, ".corrupt"));
    // With the damaged file out of the way the record starts empty and may be written again; the
    // copy must stay untouched by that.
    control.SetGraphMainTaskSceneFinished(4, true);
    EXPECT_EQ(ReadFile(path), R"([{"SceneID":4,"Finished":true}])");
    EXPECT_EQ(ReadFile(path + ".corrupt"), bytes);
  }
}

// When the damaged file cannot even be renamed aside (a folder holds the ".corrupt" name), nothing the
// child does later may replace it.
TEST_F(RecordTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
  const auto path = bus::BusMainTaskRecordGlobalControl::BusMainTaskRecordPath();
  const std::string bytes = "[{\"SceneID\":1,\"Finished\":tr";
  WriteFile(path, bytes);
  // Writing a file below it turns the .corrupt name into a folder that is not empty, which a
  // rename cannot replace.
  WriteFile(path + ".corrupt/inside", "x");
  {
    bus::BusMainTaskRecordGlobalControl control;
    control.OnReady();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "cannot be renamed aside")) << world.log().Joined();
    // The setter, the pause and the shutdown are the three ways to a save, and each has to leave
    // the file alone.
    control.SetBusMainTaskSceneFinished(1, true);
    control.OnApplicationPause(true);
    control.OnShutdown();
  }
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "is not saved: the damaged file there is kept"));
  EXPECT_FALSE(world.log().Contains("成功存储对象"));
}

// A SceneID no page can have is neither rewritten (to INT_MIN, a wrapped value, or its whole part) nor
// matched; the entry stays as it was through saves, and the load says so once.
TEST_F(RecordTest, SceneIdsNoPageCanHaveAreKeptAsTheyAreAndLoggedOnce) {
  struct Case {
    const char* id;
    int32_t lookalike;  // the key the unchecked conversion made of it
  };
  // Each lookalike is what a plain narrowing could give: 99999999999 - 23 * 2^32 = 1215752191,
  // -2147483649 wraps round to 2147483647, and 1.7 loses its fraction.
  const Case cases[] = {{"1e300", INT32_MIN}, {"99999999999", 1215752191}, {"1.7", 1}, {"-2147483649", INT32_MAX}};
  const auto path = shapes::GraphMainTaskRecordGlobalControl::GraphMainTaskRecordPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    world.log().Clear();
    const std::string file = std::string("[{\"SceneID\":") + c.id + ",\"Finished\":true},{\"SceneID\":2,\"Finished\":false}]";
    WriteFile(path, file);
    // Compared as parsed values, because a number such as 1e300 may be written back in another
    // spelling.
    const auto original = nlohmann::json::parse(file);
    {
      shapes::GraphMainTaskRecordGlobalControl control;
      control.OnReady();
      EXPECT_FALSE(control.GetGraphMainTaskSceneFinished(c.lookalike));
      control.SetGraphMainTaskSceneFinished(2, true);
      // If the odd entry were matched by its lookalike, this would switch it to false; instead a
      // third entry has to appear.
      control.SetGraphMainTaskSceneFinished(c.lookalike, false);
      control.OnShutdown();
    }
    const auto saved = nlohmann::json::parse(ReadFile(path));
    ASSERT_EQ(saved.size(), 3u) << saved.dump();
    EXPECT_EQ(saved[0], original[0]) << saved.dump();
    EXPECT_EQ(saved[1], nlohmann::json::parse(R"({"SceneID":2,"Finished":true})"));
    EXPECT_EQ(saved[2]["SceneID"], c.lookalike);
    // One message for the load, two changes and a shutdown together, so the log is not filled at
    // every save.
    EXPECT_EQ(world.log().Count("they are kept as they are"), 1u) << world.log().Joined();
    // An odd id is not damage: the file is used as it is and not set aside.
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
  }
}

// A save killed part of the way leaves its temporary beside the record; the next open removes those of
// that record and nothing else.
TEST_F(RecordTest, OpeningARecordRemovesItsStaleTemporaries) {
  const auto path = fs::path(bus::BusMainTaskRecordGlobalControl::BusMainTaskRecordPath());
  const std::string name = path.filename().string();
  // A temporary is named with a dot, the record's file name, another dot and six letters or
  // digits.
  const std::vector<std::string> stale = {"." + name + ".a1B2c3", "." + name + ".Zz09xy"};
  // Each of these misses the pattern in one way: five characters at the end, no leading dot,
  // another record's name, and a name with nothing in common.
  const std::vector<std::string> others = {"." + name + ".short", name + ".corrupt", ".Other.json.a1B2c3", "notes.txt"};
  for (const auto& f : stale) WriteFile(path.parent_path() / f, "[{\"SceneID\":1,");
  for (const auto& f : others) WriteFile(path.parent_path() / f, "keep");
  bus::BusMainTaskRecordGlobalControl control;
  control.OnReady();
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(path.parent_path() / f)) << f;
  for (const auto& f : others) EXPECT_TRUE(fs::exists(path.parent_path() / f)) << f;
}

TEST_F(RecordTest, ARecordThatNeverLoadedLeavesTheFileAtShutdown) {
  const auto path = train::TdMainTaskRecordGlobalControl::TdMainTaskRecordPath();
  WriteFile(path, R"([{"SceneID":5,"Finished":true}])");
  {
    train::TdMainTaskRecordGlobalControl control;
    // Only the init hook runs here, so the control has not read the file.
    control.OnInit();
    control.SetBusMainTaskSceneFinished(2, true);  // before the ready hook: held in memory only
    // Had this or the shutdown saved, the file would hold scene 2 alone and scene 5 would be lost.
    control.OnApplicationPause(true);
    control.OnShutdown();
  }
  EXPECT_EQ(ReadFile(path), R"([{"SceneID":5,"Finished":true}])");
}

TEST_F(RecordTest, APausedAppSavesTheLoadedRecord) {
  const auto path = bus::BusMainTaskRecordGlobalControl::BusMainTaskRecordPath();
  bus::BusMainTaskRecordGlobalControl control;
  control.OnReady();
  control.SetBusMainTaskSceneFinished(1, true);
  // The setter has already written the file; removing it proves that the pause hook writes it
  // again.
  fs::remove(path);
  control.OnApplicationPause(true);
  EXPECT_EQ(ReadFile(path), R"([{"SceneID":1,"Finished":true}])");
}

TEST_F(RecordTest, AFailedSaveIsLoggedNotReportedAsSuccessAndKeepsTheList) {
  // The record's folder is taken by a file, so nothing can be written below it.
  WriteFile(Data("/BusData"), "x");
  bus::BusMainTaskRecordGlobalControl control;
  control.OnReady();
  control.SetBusMainTaskSceneFinished(1, true);
  // The Chinese text is the failure message, which says that storing failed.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "存储失败----"));
  EXPECT_FALSE(world.log().Contains("成功存储对象"));
  EXPECT_TRUE(control.GetBusMainTaskSceneFinished(1));
  // With the obstacle gone, the shutdown below makes the folder and saves what was kept in memory,
  // so a failed save costs nothing if a later one works.
  fs::remove(Data("/BusData"));
  control.OnShutdown();
  EXPECT_EQ(ReadFile(Data("/BusData/BusMainTaskRecord.json")), R"([{"SceneID":1,"Finished":true}])");
}

TEST(FileToolkitTest, CombineJoinsWithOneSlashAtMost) {
  struct Case {
    std::string a, b, joined;
  };
  // Combine adds a slash only when neither side brings one and takes none away, so a/ with /b
  // keeps both. An empty side returns the other unchanged.
  const std::vector<Case> cases = {{"", "b", "b"},       {"a", "", "a"},       {"a", "b", "a/b"},
                                   {"a/", "b", "a/b"},   {"a", "/b", "a/b"},   {"a/", "/b", "a//b"},
                                   {"", "", ""}};
  for (const auto& c : cases) EXPECT_EQ(OrvoFramework::FileToolkit::Combine(c.a, c.b), c.joined) << c.a << "+" << c.b;
}

TEST(FileToolkitTest, WildcardPatternsMatchWholeNames) {
  struct Case {
    std::string name, pattern;
    bool matches;
  };
  // A star may stand for no characters at all, a question mark needs exactly one, and the case of
  // letters counts.
  const std::vector<Case> cases = {{"a.json", "*.json", true},   {"a.json.bak", "*.json", false},
                                   {"ab.txt", "a?.txt", true},   {"a.txt", "a?.txt", false},
                                   {"abc", "*", true},           {"", "*", true},
                                   {"Config1.xlsx", "*1*", true}, {"x.JSON", "*.json", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(OrvoFramework::FileToolkit::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST_F(RecordTest, FileToolkitEdgeCases) {
  using OrvoFramework::FileToolkit;
  // An empty path is answered three ways: a write fails, clearing succeeds as there is nothing to
  // clear, and a listing gives no value instead of an empty list.
  EXPECT_FALSE(FileToolkit::SafeWriteAllText("", "x"));
  EXPECT_TRUE(FileToolkit::SafeClearDir(""));
  EXPECT_FALSE(FileToolkit::GetSpecifyFilesInFolder("", "*").has_value());
  EXPECT_EQ(FileToolkit::FormatToEnginePath("a\\b\\c.txt"), "a/b/c.txt");
  EXPECT_EQ(FileToolkit::FormatToSysFilePath("a/b/c.txt"), "a\\b\\c.txt");
  // Only the last extension goes, along with the folders.
  EXPECT_EQ(FileToolkit::GetFileNameWithoutExtension("x/y/Chapter5.map.json"), "Chapter5.map");

  const std::string root = fs::path(world.dataDir().path()).string() + "/tool";
  // The folders deep and er do not exist yet, so the write has to make them.
  ASSERT_TRUE(FileToolkit::SafeWriteAllText(root + "/deep/er/one.json", "一"));
  EXPECT_EQ(ReadFile(root + "/deep/er/one.json"), "一");
  ASSERT_TRUE(FileToolkit::SafeWriteAllText(root + "/two.txt", "2"));
  // Read-only on purpose: the clearing at the end must remove such a file too.
  fs::permissions(root + "/two.txt", fs::perms::owner_read, fs::perm_options::replace);
  // The search goes down into subfolders and gives bare names, without folder or extension.
  EXPECT_EQ(FileToolkit::GetAllFileNames(root, "*.json"), std::vector<std::string>{"one"});
  auto files = FileToolkit::GetSpecifyFilesInFolder(root, "*");
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(files->size(), 2u);

  ASSERT_TRUE(FileToolkit::SafeClearDir(root));
  // Clearing empties the folder but leaves the folder itself standing.
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(fs::is_empty(root));
}

}  // namespace
}  // namespace orvo::kit
