// The app configuration: the first run copies the built-in assets and stores them enciphered, later runs
// read the stored copy only, a damaged copy is replaced, and the deciphered text never reaches the log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/cipher/CryptoUtil.h"
#include "shell/config/AppConfig.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell {
namespace {

namespace storage = engine::storage;

// Works on the one process-wide AppConfig, so a test that wants a fresh load has to call Restart
// first.
class AppConfigTest : public testing::ShellContentTest {
 protected:
  AppConfig& config() { return AppConfig::Instance(); }
  // A restart: the process-wide record is gone, the store stays.
  void Restart() { config().ResetForTests(); }
  // Deciphers and parses the stored text itself, so the checks see what was stored and not what
  // AppConfig holds in memory. An unreadable text throws and thereby fails the test.
  nlohmann::json StoredJson() {
    return nlohmann::json::parse(services::CryptoUtil::DecryptString(storage::SaveGameStore::GetText("config.json")));
  }
};

TEST_F(AppConfigTest, FirstRunStoresTheBuiltInRecordEnciphered) {
  WriteAppConfig(false);
  // Shows that the key found further down was put there by LoadConfig.
  EXPECT_FALSE(storage::SaveGameStore::HasKey("config.json"));
  config().LoadConfig();
  EXPECT_TRUE(world.log().Contains("appConfig配置加载 Bundle 初始化"));
  ASSERT_TRUE(storage::SaveGameStore::HasKey("config.json"));
  const std::string stored = storage::SaveGameStore::GetText("config.json");
  // Both the field's name and its value test-salt-9f3 contain this word, so either of them in the
  // clear is caught.
  EXPECT_EQ(stored.find("salt"), std::string::npos) << "stored in the clear";
  const auto json = StoredJson();
  EXPECT_EQ(json["appId"], 7);
  EXPECT_EQ(json["RuntimePlatformType"], 1);
  EXPECT_EQ(json["appHostConfig"]["salt"], "test-salt-9f3");
  EXPECT_EQ(json["appLogConfig"]["console"], true);
  EXPECT_EQ(config().AppId(), 7);
  EXPECT_EQ(config().PlatformType(), RuntimePlatformType::Android_China);
  EXPECT_EQ(config().salt(), "test-salt-9f3");
  EXPECT_EQ(config().ServerEnvName(), "dev");
  EXPECT_TRUE(config().DebugLogEnable());
}

// The orientation is changed before the restart, so finding Portrait afterwards also proves that
// the change was stored and not only held in memory.
TEST_F(AppConfigTest, ARestartReadsTheFirstRunsRecordNotTheBuiltInAssets) {
  WriteAppConfig(false, "1.0.0");
  config().LoadConfig();
  config().ChangeAppOrientation();
  Restart();
  // The shipped assets change; the stored copy stays the only source.
  WriteAppConfig(true, "2.0.0", "other-salt");
  config().LoadConfig();
  // The second set of assets differs in version, salt and server, and none of the three comes
  // through: the first run's 1.0.0, test-salt-9f3 and dev address are still there.
  EXPECT_EQ(config().VersionName(), "1.0.0");
  EXPECT_EQ(config().salt(), "test-salt-9f3");
  EXPECT_EQ(config().AppOrientation(), AppOrientation::Portrait);
  EXPECT_EQ(config().ServerUrl(), "https://dev.api.test");
}

TEST_F(AppConfigTest, ServerUrlFollowsIsProServer) {
  for (const auto& [pro, url] : std::vector<std::pair<bool, std::string>>{{true, "https://api.test"},
                                                                            {false, "https://dev.api.test"}}) {
    // Both steps are needed: with the stored copy left, the second round would read the first
    // round's record, and without the restart the instance would keep its state.
    store_->DeleteAll();
    Restart();
    WriteAppConfig(pro);
    config().LoadConfig();
    EXPECT_EQ(config().ServerUrl(), url) << pro;
  }
}

// The stored number goes from 0 to 1 and back to 0. It is checked after each change, so each
// change must be written at once.
TEST_F(AppConfigTest, ChangeAppOrientationTwiceRestoresTheStoredOrientation) {
  WriteAppConfig(false);
  config().LoadConfig();
  config().ChangeAppOrientation();
  EXPECT_EQ(StoredJson()["appOrientation"], 1);
  config().ChangeAppOrientation();
  EXPECT_EQ(config().AppOrientation(), AppOrientation::Landscape);
  EXPECT_EQ(StoredJson()["appOrientation"], 0);
}

TEST_F(AppConfigTest, TheLogNeverHoldsTheDecipheredText) {
  WriteAppConfig(false);
  // Loads twice, with a restart between, so that both ways are covered: from the built-in assets
  // and from the enciphered store.
  config().LoadConfig();
  Restart();
  config().LoadConfig();
  const std::string plain = services::CryptoUtil::DecryptString(storage::SaveGameStore::GetText("config.json"));
  EXPECT_FALSE(world.log().Contains(plain));
  // The whole text could be missing from the log while a piece of it was printed, so single values
  // are looked for as well.
  EXPECT_FALSE(world.log().Contains("test-salt-9f3"));
  EXPECT_FALSE(world.log().Contains("dev.api.test"));
}

// A stored copy that cannot be read is logged without its text and replaced by the built-in record.
TEST_F(AppConfigTest, ADamagedStoredCopyIsReplacedByTheBuiltInRecord) {
  struct Case {
    const char* what;
    std::string stored;
  };
  // The cases fail at later and later stages: decoding, deciphering, parsing, the kind of the
  // values and finally missing sections. Most carry the marker secret-fragment, which stands for
  // content that must stay out of the log.
  const std::vector<Case> cases = {
      {"not Base64", "%%% secret-fragment %%%"},
      {"wrong key", services::CryptoUtil::ToBase64(std::string(32, 'x'))},
      {"not JSON", services::CryptoUtil::EncryptString("{\"appId\": secret-fragment")},
      {"not an object", services::CryptoUtil::EncryptString("[\"secret-fragment\"]")},
      {"wrong kind", services::CryptoUtil::EncryptString(R"({"appId": "secret-fragment"})")},
      {"wrong nested kind", services::CryptoUtil::EncryptString(R"({"appHostConfig": "secret-fragment"})")},
      {"an empty record", services::CryptoUtil::EncryptString("{}")},
      {"no host section", services::CryptoUtil::EncryptString(R"({"appId": 7, "appLogConfig": {"console": true}})")},
      {"no log section",
       services::CryptoUtil::EncryptString(R"({"appId": 7, "appHostConfig": {"gameServerHttpHost_pro": "secret-fragment"}})")},
  };
  // Written once for all cases, with the production server, so the address expected below can only
  // come from this record.
  WriteAppConfig(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise the error logged for an earlier case would satisfy the check for this one.
    world.log().Clear();
    Restart();
    storage::SaveGameStore::SetText("config.json", c.stored);
    store_->fileExists = true;
    config().LoadConfig();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Read ConfigFile Failed, Error="));
    // Parse errors of nlohmann::json quote the last text they read, so logging the exception's
    // message would let the marker through.
    EXPECT_FALSE(world.log().Contains("secret-fragment"));
    // Two of the damaged copies hold appId 7 themselves, so this alone would not prove the
    // replacement; the server address does.
    EXPECT_EQ(config().AppId(), 7);
    EXPECT_EQ(config().ServerUrl(), "https://api.test");
    // Stored again, readable on the next start.
    EXPECT_EQ(StoredJson()["appId"], 7);
  }
}

TEST_F(AppConfigTest, WithoutBuiltInAssetsNothingIsStoredAndReadersGiveNeutralValues) {
  // No assets were written, so there is neither a stored nor a built-in record to load.
  config().LoadConfig();
  EXPECT_FALSE(config().HasConfig());
  EXPECT_FALSE(storage::SaveGameStore::HasKey("config.json"));
  EXPECT_EQ(config().ServerUrl(), "");
  EXPECT_EQ(config().AppId(), 0);
}

TEST_F(AppConfigTest, InitConfigLoadsAtOnceAndEndsAFrameLater) {
  WriteAppConfig(false);
  auto* host = world.CreateWith<testing::RoutineHost>("host");
  auto handle = host->StartRoutine(config().InitConfig());
  // The routine runs up to its first wait inside StartRoutine, so the configuration is there
  // before any step, while the handle still counts as running.
  EXPECT_TRUE(config().HasConfig());
  EXPECT_TRUE(handle.IsRunning());
  world.Step(2);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace orvo::shell
