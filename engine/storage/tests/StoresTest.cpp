#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/SaveAllStores.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/TempDir.h"

namespace engine::storage {
namespace {
namespace fs = std::filesystem;

// Writes half of the new bytes, then fails like a full disk.
class HalfWriteFileLayer : public FileLayer {
 public:
  bool fail = false;

 protected:
  bool WriteBytes(int fd, std::string_view bytes, std::string* error) override {
    if (!fail) return FileLayer::WriteBytes(fd, bytes, error);
    FileLayer::WriteBytes(fd, bytes.substr(0, bytes.size() / 2), error);
    if (error) *error = "no space left (simulated)";
    return false;
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same file behaviour holds for both stores; each case opens its store on a file through the facade.
struct StoreKind {
  const char* name;
  const char* fileName;
  std::function<void(const fs::path&, FileLayer&)> open;
  std::function<void(const std::string&)> setText;
  std::function<std::string()> getText;
  std::function<bool()> save;
};

const StoreKind kStores[] = {
    {"stored settings", FileSettingsBackend::kFileName,
     [](const fs::path& p, FileLayer& f) {
       StoredSettings::Install(std::make_shared<FileSettingsBackend>(p, f));
     },
     [](const std::string& v) { StoredSettings::SetString("name", v); },
     [] { return StoredSettings::GetString("name", "<none>"); }, [] { return StoredSettings::Save(); }},
    {"save-game store", FileSaveGameBackend::kFileName,
     [](const fs::path& p, FileLayer& f) {
       SaveGameStore::Install(std::make_shared<FileSaveGameBackend>(p, f));
     },
     [](const std::string& v) { SaveGameStore::SetText("name", v); },
     [] { return SaveGameStore::GetText("name", "<none>"); }, [] { return SaveGameStore::Save(); }},
};

class StoreFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    StoredSettings::Install(nullptr);
    SaveGameStore::Install(nullptr);
  }
  testing::TempDir dir;
  HalfWriteFileLayer files;
};

TEST_F(StoreFiles, ValuesSurviveARestartIncludingSeveralMegabytes) {
  const std::string big(3 * 1024 * 1024, 'x');
  for (const auto& store : kStores) {
    SCOPED_TRACE(store.name);
    const fs::path file = dir.path() / store.fileName;
    store.open(file, files);
    store.setText("小明 " + big);
    ASSERT_TRUE(store.save());
    store.open(file, files);  // a fresh backend reads what the last run wrote
    EXPECT_EQ(store.getText(), "小明 " + big);
  }
}

// Texts come back byte for byte whatever they hold, wherever in a long text the characters a file must
// escape fall; bytes that are not UTF-8 come back as U+FFFD (the file stays valid JSON).
TEST_F(StoreFiles, EveryTextSurvivesARestart) {
  struct Case {
    std::string stored, readBack;
  };
  const std::string run(13, 'a');
  std::vector<Case> cases = {{"", ""}, {"back\\slash", "back\\slash"}, {"\"quoted\"", "\"quoted\""},
                             {std::string("nul\0tab\tline\n\x01\x1f\x7f", 16), std::string("nul\0tab\tline\n\x01\x1f\x7f", 16)},
                             {"中文 ✓ 😀", "中文 ✓ 😀"}, {"bad \xff\xfe end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
                             {"cut \xE4\xB8", "cut \xEF\xBF\xBD\xEF\xBF\xBD"}};
  for (size_t at = 0; at < 9; ++at)
    for (const char* special : {"\\", "\"", "\n", "\x80"}) {
      std::string text = run;
      text.insert(at, special);
      cases.push_back({text, text[at] == '\x80' ? std::string(run).insert(at, "\xEF\xBF\xBD") : text});
    }
  for (const auto& store : kStores) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(store.name) + " / " + c.stored);
      const fs::path file = dir.path() / store.fileName;
      store.open(file, files);
      store.setText(c.stored);
      ASSERT_TRUE(store.save());
      EXPECT_TRUE(nlohmann::json::accept(ReadAll(file)));
      store.open(file, files);
      EXPECT_EQ(store.getText(), c.readBack);
      fs::remove(file);
    }
  }
}

TEST_F(StoreFiles, AWriteThatFailsHalfWayKeepsThePreviousFile) {
  for (const auto& store : kStores) {
    SCOPED_TRACE(store.name);
    const fs::path file = dir.path() / store.fileName;
    files.fail = false;
    store.open(file, files);
    store.setText("first");
    ASSERT_TRUE(store.save());
    const std::string before = ReadAll(file);

    files.fail = true;
    store.setText(std::string(100000, 'y'));
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write")) << log.Joined();
    EXPECT_EQ(ReadAll(file), before);
    // No half-written temporary file is left next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    files.fail = false;
    store.open(file, files);
    EXPECT_EQ(store.getText(), "first");
    fs::remove(file);
  }
}

TEST_F(StoreFiles, ADamagedFileIsRenamedAsideAndReadsEmpty) {
  const std::string damaged[] = {"{\"name\": {\"string\": \"cut off", "[1, 2, 3]",
                                 std::string("\xff\xfe\x00", 3)};
  for (const auto& store : kStores) {
    for (const auto& bytes : damaged) {
      SCOPED_TRACE(std::string(store.name) + " / " + bytes);
      const fs::path file = dir.path() / store.fileName;
      std::ofstream(file, std::ios::binary) << bytes;
      LogCapture log;
      store.open(file, files);
      EXPECT_EQ(store.getText(), "<none>");
      EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << log.Joined();
      EXPECT_EQ(ReadAll(fs::path(file.string() + ".corrupt")), bytes);
      EXPECT_FALSE(fs::exists(file));
      // The store works again from empty and writes a fresh file.
      store.setText("again");
      EXPECT_TRUE(store.save());
      store.open(file, files);
      EXPECT_EQ(store.getText(), "again");
      fs::remove(file);
    }
  }
}

// A value nested deeper than any store writes would exhaust the stack of whatever walks it: such a file is
// damaged (set aside whole, bytes kept), whether the nesting is in a value, a kept entry or a text-like key.
// Nesting within the bound in an entry the store cannot use is kept through saves.
TEST_F(StoreFiles, DeeplyNestedFilesAreSetAsideAndShallowerOddEntriesKept) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::vector<std::string> tooDeep = {
      R"({"name": {"string": "a"}, "deep": )" + nested(1000000) + "}",
      R"({"deep": {"int": )" + nested(5000) + "}}",
      "{\"a\": " + std::string(513, '{') + std::string(513, '}') + "}",
  };
  for (const auto& store : kStores) {
    for (const auto& bytes : tooDeep) {
      SCOPED_TRACE(std::string(store.name) + " / " + bytes.substr(0, 40));
      const fs::path file = dir.path() / store.fileName;
      std::ofstream(file, std::ios::binary) << bytes;
      LogCapture log;
      store.open(file, files);
      EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than 512 levels")) << log.Joined();
      EXPECT_EQ(store.getText(), "<none>");
      EXPECT_EQ(ReadAll(fs::path(file.string() + ".corrupt")), bytes);
      store.setText("again");
      EXPECT_TRUE(store.save());
      store.open(file, files);
      EXPECT_EQ(store.getText(), "again");
      fs::remove(file);
    }
    // 500 levels (with the file's own object and a string that only looks like brackets) reads, and the
    // entry the store cannot use is kept through saves.
    SCOPED_TRACE(store.name);
    const fs::path file = dir.path() / store.fileName;
    const std::string kept = nested(500);
    std::ofstream(file, std::ios::binary) << R"({"odd": )" << kept << R"(, "text": {"string": "[[[[{{{{\"[[["}})";
    LogCapture log;
    store.open(file, files);
    EXPECT_TRUE(log.Contains("they are kept as they are")) << log.Joined();
    for (int i = 0; i < 2; ++i) {
      store.setText("saved " + std::to_string(i));
      ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file))["odd"], nlohmann::json::parse(kept));
    store.open(file, files);
    EXPECT_EQ(store.getText(), "saved 1");
    fs::remove(file);
  }
}

// A damaged file that cannot be renamed aside is kept: nothing is saved over it.
TEST_F(StoreFiles, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
  for (const auto& store : kStores) {
    SCOPED_TRACE(store.name);
    const fs::path file = dir.path() / store.fileName;
    const fs::path aside(file.string() + ".corrupt");
    const std::string bytes = "{\"name\": cut off";
    std::ofstream(file, std::ios::binary) << bytes;
    fs::create_directory(aside);  // a folder in the way makes the rename aside fail
    LogCapture log;
    store.open(file, files);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be renamed aside")) << log.Joined();
    store.setText("new");
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved")) << log.Joined();
    EXPECT_EQ(ReadAll(file), bytes);
    fs::remove(file);
    fs::remove(aside);
  }
}

// Temporaries that a killed save left beside the store go when the store opens; other files stay.
TEST_F(StoreFiles, OpeningRemovesStaleTemporariesOfTheStoreOnly) {
  for (const auto& store : kStores) {
    SCOPED_TRACE(store.name);
    const std::string name = store.fileName;
    const fs::path file = dir.path() / name;
    const std::vector<std::string> stale = {"." + name + ".a1B2c3", "." + name + ".XXXXXX"};
    const std::vector<std::string> others = {"." + name + ".short", "." + name + ".a1B2c3d", name + ".corrupt",
                                             ".other.json.a1B2c3", "." + name + ".a1-2c3", "notes.txt"};
    for (const auto& f : stale) std::ofstream(dir.path() / f) << "half";
    for (const auto& f : others) std::ofstream(dir.path() / f) << "keep";
    store.open(file, files);
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(dir.path() / f)) << f;
    for (const auto& f : others) EXPECT_TRUE(fs::exists(dir.path() / f)) << f;
    for (const auto& f : others) fs::remove(dir.path() / f);
  }
}

// Entries a store cannot read (a text for a number, a number no float holds, an unknown form) stay in the
// file as they were through later saves, are logged once when the file is read, and go when set anew.
TEST_F(StoreFiles, UnreadableEntriesAreKeptAsTheyAre) {
  struct Case {
    const char* name;
    const char* fileName;
    std::function<void(const fs::path&, FileLayer&)> open;
    const char* file;
    std::vector<std::string> keptKeys;
    std::function<void()> change;
    std::function<void()> replaceFirst;
  };
  const Case cases[] = {
      {"stored settings", FileSettingsBackend::kFileName, kStores[0].open,
       R"({"ok": {"int": 3}, "text7": {"int": "7"}, "huge": {"float": 1e300}, "odd": [1, 2], "big": {"int": 18446744073709551615}})",
       {"text7", "huge", "odd", "big"}, [] { StoredSettings::SetInt("other", 1); },
       [] { StoredSettings::SetInt("text7", 7); }},
      {"save-game store", FileSaveGameBackend::kFileName, kStores[1].open,
       R"({"ok": {"type": "int32", "value": 3}, "text7": {"type": "int32", "value": "7"},
           "huge": {"type": "float", "value": 1e300}, "odd": {"type": "colour", "value": 1}})",
       {"text7", "huge", "odd"}, [] { SaveGameStore::SetInt32("other", 1); },
       [] { SaveGameStore::SetInt32("text7", 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.path() / c.fileName;
    std::ofstream(file, std::ios::binary) << c.file;
    const auto original = nlohmann::json::parse(c.file);
    LogCapture log;
    c.open(file, files);
    EXPECT_EQ(log.Count("they are kept as they are"), 1u) << log.Joined();
    c.change();
    EXPECT_TRUE(StoredSettings::Save() && SaveGameStore::Save());
    auto saved = nlohmann::json::parse(ReadAll(file));
    for (const auto& key : c.keptKeys) EXPECT_EQ(saved[key], original[key]) << key;
    EXPECT_TRUE(saved.contains("ok") && saved.contains("other"));
    c.replaceFirst();
    EXPECT_TRUE(StoredSettings::Save() && SaveGameStore::Save());
    saved = nlohmann::json::parse(ReadAll(file));
    EXPECT_NE(saved["text7"], original["text7"]);
    EXPECT_EQ(saved["huge"], original["huge"]);
    fs::remove(file);
  }
}

enum class Level { Easy = 1, Hard = 7 };

TEST_F(StoreFiles, SaveGameValuesKeepTheirTypesAcrossARestart) {
  const fs::path file = dir.path() / FileSaveGameBackend::kFileName;
  SaveGameStore::Install(std::make_shared<FileSaveGameBackend>(file, files));
  EXPECT_FALSE(SaveGameStore::DefaultFileExists());
  SaveGameStore::SetBool("isAgreeLaunch", true);
  SaveGameStore::SetInt32("UserId", -42);
  SaveGameStore::SetInt64("ExpireTime", 1735689600123);
  SaveGameStore::SetFloat("volume", 0.3f);
  SaveGameStore::SetEnum("level", Level::Hard);
  SaveGameStore::SetText("gone", "x");
  SaveGameStore::DeleteKey("gone");
  ASSERT_TRUE(SaveAllStores());
  EXPECT_TRUE(SaveGameStore::DefaultFileExists());

  SaveGameStore::Install(std::make_shared<FileSaveGameBackend>(file, files));
  EXPECT_TRUE(SaveGameStore::GetBool("isAgreeLaunch"));
  EXPECT_EQ(SaveGameStore::GetInt32("UserId"), -42);
  EXPECT_EQ(SaveGameStore::GetInt64("ExpireTime"), 1735689600123);
  EXPECT_EQ(SaveGameStore::GetFloat("volume"), 0.3f);
  EXPECT_EQ(SaveGameStore::GetEnum("level", Level::Easy), Level::Hard);
  EXPECT_FALSE(SaveGameStore::HasKey("gone"));
  // A value read as another type gives the default rather than a reinterpretation.
  EXPECT_EQ(SaveGameStore::GetText("UserId", "none"), "none");
  EXPECT_EQ(SaveGameStore::GetInt32("ExpireTime", 5), 5);  // does not fit in 32 bits
}

TEST_F(StoreFiles, FileStoresInstalledOnTheDataFolderAreSavedTogether) {
  InstallFileStores(dir.path());
  StoredSettings::SetInt("music", 3);
  StoredSettings::SetFloat("speed", 1.5f);
  SaveGameStore::SetInt32("UserId", 9);
  EXPECT_FALSE(fs::exists(dir.path() / FileSettingsBackend::kFileName)) << "nothing is written before a save";
  ASSERT_TRUE(SaveAllStores());

  InstallFileStores(dir.path());
  EXPECT_EQ(StoredSettings::GetInt("music"), 3);
  EXPECT_EQ(StoredSettings::GetFloat("speed"), 1.5f);
  EXPECT_EQ(SaveGameStore::GetInt32("UserId"), 9);
  StoredSettings::DeleteAll();
  ASSERT_TRUE(SaveAllStores());
  InstallFileStores(dir.path());
  EXPECT_FALSE(StoredSettings::HasKey("music"));
  CredentialStore::Install(nullptr);
}

TEST(DataFolders, PersistentDataFollowsTheSettingThenXdgThenHome) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    fs::path expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}}, "/x/data/orvoland"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/a"}}, "/home/a/.local/share/orvoland"},
      {{{"HOME", "/home/a"}}, "/home/a/.local/share/orvoland"},
  };
  for (const auto& c : cases) {
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(DataFolders::DefaultPersistentData(lookup), c.expected);
  }
  DataFolders::SetPersistentData("/given/by/data-dir");
  EXPECT_EQ(DataFolders::PersistentData(), "/given/by/data-dir");
  DataFolders::Reset();
  EXPECT_EQ(DataFolders::PersistentData(), DataFolders::DefaultPersistentData());
}

}  // namespace
}  // namespace engine::storage
