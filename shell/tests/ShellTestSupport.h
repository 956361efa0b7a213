/*
 * Gives a test its own in-memory save store and freshly reset app settings, and puts both back
 * afterwards. A test calls WriteAppConfig to write the three settings assets into the built-in
 * content before the code under test loads them.
 */
#pragma once
// Fixtures shared by the shell's tests: a content folder with built-in resources and package sources
// written by the test, a fresh save-game store, and the built-in app configuration.
#include <memory>
#include <string>

#include "engine/storage/SaveGameStore.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/config/AppConfig.h"

namespace orvo::shell::testing {

using services::testing::RoutineHost;

class ShellContentTest : public services::testing::ContentTest {
 protected:
  // The base class sets up first. The previous store is kept so that TearDown can restore it, and
  // AppConfig is a singleton, so values loaded by an earlier test are dropped.
  void SetUp() override {
    ContentTest::SetUp();
    previousStore_ = engine::storage::SaveGameStore::Install(store_);
    AppConfig::Instance().ResetForTests();
  }
  // Undoes SetUp in reverse order.
  void TearDown() override {
    AppConfig::Instance().ResetForTests();
    engine::storage::SaveGameStore::Install(previousStore_);
    ContentTest::TearDown();
  }
  // The three built-in configuration assets.
  void WriteAppConfig(bool isProServer, const std::string& versionName = "1.0.0",
                      const std::string& salt = "test-salt-9f3") {
    // The JSON is put together from raw strings, so versionName and salt must not contain quotes
    // or backslashes.
    WriteBuiltin("AppConfig/AppConfigAsset.asset",
                 R"({"type": "AppConfigAsset", "fields": {"RuntimePlatformType": 1, "ChannelType": 0, "isProServer": )" +
                     std::string(isProServer ? "true" : "false") + R"(, "appId": 7, "UmAppId": 3, "versionName": ")" +
                     versionName + R"(", "debugLogEnable": true, "appOrientation": 0, "languageType": 0}})");
    // Holds both a dev and a pro host, whichever server isProServer selects.
    WriteBuiltin("AppConfig/AppHostConfigAsset.asset",
                 R"({"type": "AppHostConfigAsset", "fields": {"serverEnvName": "dev", "salt": ")" + salt +
                     R"(", "gameServerHttpHost_dev": "https://dev.api.test", "gameServerHttpHost_pro": "https://api.test"}})");
    WriteBuiltin("AppConfig/AppLogConfigAsset.asset",
                 R"({"type": "AppLogConfigAsset", "fields": {"console": true}})");
  }

  // A new backend for each test, so saves do not carry over.
  std::shared_ptr<engine::storage::MemorySaveGameBackend> store_ =
      std::make_shared<engine::storage::MemorySaveGameBackend>();
  std::shared_ptr<engine::storage::SaveGameBackend> previousStore_;
};

}  // namespace orvo::shell::testing
