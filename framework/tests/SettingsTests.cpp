// The settings module in a framework scene: the file helper's bytes and failures, the checks of the module,
// and the preference-store helper's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/settings/DefaultSettingHelper.h"
#include "framework/settings/Setting.h"
#include "framework/settings/SettingManager.h"
#include "framework/settings/StoredPrefsSettingHelper.h"
#include "framework/utility/StandardJsonHelper.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {
namespace {

namespace fs = std::filesystem;

// The macro names the fields that go into the JSON text, in the order they are written: name
// first, then legs.
struct Pet {
  std::string name;
  int legs = 0;
  ORVO_JSON_RECORD(Pet, name, legs)
};

// Binary mode keeps the bytes exactly as stored, which the comparisons need. A missing file gives
// an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const GameFrameworkException& e) {
    return e.what();
  }
  return "(no GameFrameworkException)";
}

// Points the persistent data folder at the test world's own directory, so no real settings are
// read or written. The folder and the JSON helper are static and are reset after each test.
class SettingsTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    Utility::Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  }
  void TearDown() override {
    Utility::Json::SetJsonHelper(nullptr);
    engine::storage::DataFolders::Reset();
  }

  fs::path File() const { return world.dataDir().path() / DefaultSettingHelper::SettingFileName; }

  // A framework root with only the settings component, started and past its first frame.
  void StartScene(const std::string& helper = "OrvoFramework.DefaultSettingHelper") {
    // The raw string is cut in two to insert the helper's type name. Settings are loaded during
    // the start, so a test that needs a prepared file must write it before calling this.
    world.FromJson(R"({"name": "GameFramework", "components": [
      {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
       "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper",
       "m_JsonHelperTypeName": "OrvoFramework.StandardJsonHelper"},
      {"type": "OrvoFramework.SettingComponent", "componentType": "OrvoFramework.SettingManager",
       "m_SettingHelperTypeName": ")" + helper + R"("}]})");
    world.Step(1);
  }
  // Loading an empty scene removes the framework root, which shuts the modules down. The two steps
  // let the load and the teardown finish before the file is looked at.
  void EndScene() {
    world.runtime().scenes().RegisterBuilder("Empty", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Empty");
    world.Step(2);
  }
};

TEST_F(SettingsTest, FileBytesInOrdinalOrderAndRestart) {
  StartScene();
  EXPECT_EQ(Setting::GetAllSettingNames(), std::vector<std::string>{});
  Setting::Save();
  // An empty store is the header, version 0 and a count of 0. The length 5 is passed because the
  // literal contains zero bytes, at which a plain C string would stop.
  EXPECT_EQ(ReadFile(File()), std::string("GFS\x00\x00", 5));

  Setting::SetString("b", "x");
  Setting::SetInt("A", -5);
  Setting::SetFloat("f", 0.5f);
  Setting::SetBool("t", true);
  Setting::SetObject("pet", Pet{"猫", 4});
  EndScene();  // the module saves when it shuts down

  // After the header come version 0 and a count of 5, then names and values, each with its length
  // in front. The order is by byte value, so "A" comes before "b" although it was set later. The
  // JSON text has length 0x17, 23 bytes, because the Chinese character takes three. The literals
  // are split so that a letter such as "A" is not read as part of the escape before it.
  const std::string expected = std::string("GFS\x00\x05", 5) + "\x01" "A" "\x02" "-5" + "\x01" "b" "\x01" "x" +
                               "\x01" "f" "\x03" "0.5" + "\x03" "pet" "\x17" R"({"name":"猫","legs":4})" +
                               "\x01" "t" "\x01" "1";
  EXPECT_EQ(ReadFile(File()), expected);

  StartScene();
  EXPECT_EQ(Setting::GetInt("A"), -5);
  EXPECT_FLOAT_EQ(Setting::GetFloat("f"), 0.5f);
  EXPECT_TRUE(Setting::GetBool("t"));
  EXPECT_EQ(Setting::GetObject<Pet>("pet").name, "猫");
  // The fallback is used only because the name is absent. The stored pet above is returned as it
  // was saved.
  EXPECT_EQ(Setting::GetObject<Pet>("nothing", Pet{"dog", 3}).legs, 3);
  EXPECT_EQ(Setting::GetAllSettingNames(), (std::vector<std::string>{"A", "b", "f", "pet", "t"}));
}

TEST_F(SettingsTest, ReadsDefaultsAndChecks) {
  StartScene();
  world.log().Clear();
  // Without a fallback a missing name gives 0 and a warning. With one, the fallback is returned
  // and nothing is logged.
  EXPECT_EQ(Setting::GetInt("missing"), 0);
  EXPECT_TRUE(world.log().Contains("Setting 'missing' is not exist."));
  world.log().Clear();
  EXPECT_EQ(Setting::GetInt("missing", 7), 7);
  EXPECT_FALSE(world.log().Contains("is not exist"));

  Setting::SetString("one", "1");
  // Values are kept as text, so the string "1" reads as true. Text that is not a number raises an
  // exception and does not turn into 0.
  EXPECT_TRUE(Setting::GetBool("one"));
  Setting::SetString("word", "abc");
  EXPECT_THROW(Setting::GetInt("word"), std::invalid_argument);

  // The old entries show that the list is emptied before the names are added.
  std::vector<std::string> results{"stale", "entries"};
  Setting::GetAllSettingNames(&results);
  EXPECT_EQ(results, (std::vector<std::string>{"one", "word"}));
  EXPECT_EQ(MessageOf([] { Setting::GetAllSettingNames(nullptr); }), "Results is invalid.");
  EXPECT_EQ(MessageOf([] { Setting::SetInt("", 1); }), "Setting name is invalid.");
  EXPECT_EQ(MessageOf([] { Setting::HasSetting(""); }), "Setting name is invalid.");

  SettingManager bare;
  EXPECT_EQ(MessageOf([&] { bare.Count(); }), "Setting helper is invalid.");
  // The name is invalid too, yet the missing helper is reported, so that check comes first.
  EXPECT_EQ(MessageOf([&] { bare.GetInt(""); }), "Setting helper is invalid.");
  EXPECT_EQ(MessageOf([&] { bare.SetSettingHelper(nullptr); }), "Setting helper is invalid.");
}

TEST_F(SettingsTest, DamagedFilesFailToLoadAndAreKeptAside) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* warning;
  };
  // Each file breaks at a later stage of loading: header, version, content. In the truncated one
  // the count promises two pairs, but the second name has a length of 1 and no byte behind it. The
  // bad count has five bytes that all announce another, and the last file stores "a" twice.
  const Case cases[] = {
      {"foreign header", std::string("XYZ\x00\x00", 5), "Header is invalid"},
      {"version 1", std::string("GFS\x01\x00", 5), "Deserialize callback '1' is not exist."},
      {"truncated pair", std::string("GFS\x00\x02\x01" "a\x01" "b\x01", 10), "Load settings failure with exception"},
      {"bad count", std::string("GFS\x00\x80\x80\x80\x80\x80", 9), "7 bit encoded int is invalid."},
      {"name twice", std::string("GFS\x00\x02\x01" "a\x00\x01" "a\x00", 11), "same key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The damaged file must be in place before the scene starts, since loading happens then.
    WriteFile(File(), c.bytes);
    world.log().Clear();
    StartScene();
    EXPECT_TRUE(world.log().Contains(c.warning)) << world.log().Joined();
    EXPECT_TRUE(world.log().Contains("Load settings failure."));
    EXPECT_EQ(ReadFile(fs::path(File().string() + ".corrupt")), c.bytes);
    // The module stays usable after a failed load. Saving this value at the end of the scene
    // writes a new settings file, which must not touch the copy set aside.
    Setting::SetInt("fresh", 1);
    EndScene();
    EXPECT_EQ(ReadFile(fs::path(File().string() + ".corrupt")), c.bytes) << "the damaged file survives the save";
    // Both files are removed because the next case uses the same paths and must not find
    // leftovers.
    fs::remove(fs::path(File().string() + ".corrupt"));
    fs::remove(File());
  }
}

TEST_F(SettingsTest, PreferenceHelperKeepsItsOwnKeys) {
  using engine::storage::StoredSettings;
  // These two keys belong to other code in the same store. They are set first so that the end of
  // the test can show they survive.
  StoredSettings::SetInt("isAgreeLaunch", 0);
  StoredSettings::SetString("Storage_0", "chunk");
  StartScene("OrvoFramework.StoredPrefsSettingHelper");

  Setting::SetBool("music", true);
  Setting::SetFloat("volume", 0.25f);
  Setting::SetObject("pet", Pet{"fish", 0});
  // The helper puts its own prefix in front of each name and stores a bool as an integer. The
  // prefix is what separates its keys from all others.
  EXPECT_EQ(StoredSettings::GetInt("OrvoFramework.Setting.music"), 1);
  EXPECT_TRUE(Setting::GetBool("music"));
  EXPECT_FALSE(Setting::GetBool("other", false));
  EXPECT_TRUE(Setting::GetBool("other", true));
  EXPECT_FLOAT_EQ(Setting::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Setting::GetObject<Pet>("pet").name, "fish");

  world.log().Clear();
  // This helper cannot list names. It returns an empty list and logs a warning, so an empty result
  // does not mean that nothing is stored.
  EXPECT_TRUE(Setting::GetAllSettingNames().empty());
  EXPECT_TRUE(world.log().Contains("GetAllSettingNames is not supported."));

  // Removes only the keys this helper wrote. Clearing the whole store would also delete the two
  // foreign keys checked below.
  Setting::RemoveAllSettings();
  EXPECT_FALSE(Setting::HasSetting("music"));
  EXPECT_FALSE(Setting::HasSetting("pet"));
  EXPECT_TRUE(StoredSettings::HasKey("isAgreeLaunch"));
  EXPECT_EQ(StoredSettings::GetString("Storage_0"), "chunk");
}

}  // namespace
}  // namespace OrvoFramework
