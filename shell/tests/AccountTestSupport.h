/*
 * Gives account tests real managers whose surroundings are under the test's control. SetUp puts
 * the test's sources, pages and stores into process-wide slots and only then adds the managers to
 * one object. A test drives a manager, looks at the request it sent, and replies with Answer or
 * FailNetwork, both of which step the world so that the reply is delivered. TearDown empties the
 * slots or puts back what was there.
 */
#pragma once
// The account code on one service object with a fake web transport, recorded pages, an in-memory
// credential store and a save-game file in the test's data folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/testing/TestWorld.h"
#include "shell/account/AccountServices.h"
#include "shell/account/UserInfoManager.h"
#include "shell/android/AndroidAddListener.h"
#include "shell/events/EventManager.h"
#include "shell/login/LoginManager.h"
#include "shell/login/UmManager.h"
#include "shell/network/NetworkManager.h"
#include "shell/network/WebServiceConfig.h"

namespace orvo::shell::testing {

inline constexpr const char* kAccountServer = "https://api.orvoland.example";
inline constexpr const char* kServiceObject = "GameServices";

// Keeps a small model of the login page besides the records: opening sets loginOpen and either way
// of closing clears it, so code that asks IsLoginPageOpen gets an answer that fits its earlier
// calls.
class RecordingPages : public AccountPages {
 public:
  void ShowToast(const std::string& text) override { toasts.push_back(text); }
  void CloseAllLoadingPages() override { ++loadingDropped; }
  void OpenLoginPage(int mode) override {
    opened.push_back(mode);
    loginOpen = true;
  }
  bool IsLoginPageOpen() override { return loginOpen; }
  void CloseLoginPage() override {
    loginOpen = false;
    ++loginClosed;
  }
  // The form is not looked at: any form closed counts as the login page. The separate counter
  // tells this route from CloseLoginPage.
  void ClosePage(UI::Framework::IUIForm*) override {
    loginOpen = false;
    ++formsClosed;
  }
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }

  std::vector<std::string> toasts;
  std::vector<int> opened;
  bool loginOpen = false;
  int loadingDropped = 0, loginClosed = 0, formsClosed = 0;
};

class AccountTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // Done at both ends of a test, so that nothing left by one test reaches the next.
    EventManager::Clear();
    // The lambdas read the fixture's fields at each call, so a test may change platformType or
    // build after SetUp. They capture this, which is why TearDown must remove them before the
    // fixture dies.
    WebServiceConfig::SetSources([] { return std::string(kAccountServer); }, [this] { return platformType; });
    SetAccountBuildSource([this] { return build; });
    AccountPages::Install(pages);
    previousCredentials_ = engine::storage::CredentialStore::Install(credentials);
    saveFile = world.dataDir().path() / engine::storage::FileSaveGameBackend::kFileName;
    previousStore_ = engine::storage::SaveGameStore::Install(
        std::make_shared<engine::storage::FileSaveGameBackend>(saveFile));
    // The components come after the stores and pages, so whatever they read while being added is
    // already the test's own.
    auto* object = world.Create(kServiceObject);
    network = object->AddComponent<NetworkManager>();
    // Set before the other managers are added, so a request of theirs would go to the fake.
    network->SetTransport(transport);
    user = object->AddComponent<UserInfoManager>();
    login = object->AddComponent<LoginManager>();
    um = object->AddComponent<UmManager>();
    listener = object->AddComponent<AndroidAddListener>();
  }
  void TearDown() override {
    // SetUp installs no peer; this removes one that a test may have installed.
    engine::platform::AndroidBridge::InstallPeer(nullptr);
    engine::storage::SaveGameStore::Install(previousStore_);
    engine::storage::CredentialStore::Install(previousCredentials_);
    AccountPages::Install(nullptr);
    SetAccountBuildSource(nullptr);
    WebServiceConfig::SetSources(nullptr, nullptr);
    EventManager::Clear();
  }

  int64_t Now() { return world.wallClock().UnixMillis(); }
  size_t SentCount() const { return transport->SentRequests().size(); }
  // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. With
  // nothing sent the test fails and gets an empty request.
  engine::net::HttpRequest LastSent() const {
    auto sent = transport->LastRequest();
    EXPECT_TRUE(sent);
    return sent ? sent->request : engine::net::HttpRequest{};
  }
  // Answers the last request and lets the main thread deliver the reply.
  void Answer(const std::string& body, int status = 200) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    auto sent = transport->LastRequest();
    ASSERT_TRUE(sent);
    engine::net::HttpResponse response;
    response.status = status;
    // A status such as 500 is still an answer from the server: the response's error field is left
    // alone, unlike in FailNetwork.
    response.statusMessage = status == 200 ? "OK" : "Error";
    response.body = body;
    ASSERT_TRUE(transport->Complete(sent->id, response));
    world.Step();
  }
  void FailNetwork() {
    auto sent = transport->LastRequest();
    ASSERT_TRUE(sent);
    engine::net::HttpResponse response;
    // No answer at all: the error is set, and status and body keep their defaults.
    response.error = engine::net::HttpError::NoConnection;
    response.errorMessage = "connection refused";
    ASSERT_TRUE(transport->Complete(sent->id, response));
    world.Step();
  }
  // A stored sign-in as an earlier run left it.
  void StoreSignIn(const std::string& token, int64_t expireTime, int32_t userId) {
    // The token goes to the credential store, the expiry time and user id to the save-game file.
    // To be seen by Init, this must come before RunInit.
    credentials->Set(UserInfoManager::kTokenKey, token);
    engine::storage::SaveGameStore::SetInt64(UserInfoManager::kExpireTimeKey, expireTime);
    engine::storage::SaveGameStore::SetInt32(UserInfoManager::kUserIdKey, userId);
    ASSERT_TRUE(engine::storage::SaveGameStore::Save());
  }
  void RunInit() {
    user->StartRoutine(user->Init());
    // Init gets two steps; whatever it awaits beyond them is still pending on return.
    world.Step(2);
  }
  // Reads the file itself, not the store's memory, so a test sees what was really written. A
  // missing file gives an empty text.
  std::string SaveFileText() const {
    std::ifstream in(saveFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  int platformType = 1;
  AccountBuild build{ChannelType::ORVO, 7, "salt-for-tests"};
  std::shared_ptr<RecordingPages> pages = std::make_shared<RecordingPages>();
  std::shared_ptr<engine::storage::MemoryCredentialStore> credentials =
      std::make_shared<engine::storage::MemoryCredentialStore>();
  std::shared_ptr<engine::net::FakeHttpTransport> transport = std::make_shared<engine::net::FakeHttpTransport>();
  std::filesystem::path saveFile;
  // The components belong to the world's object; these pointers are set in SetUp and do not own
  // them.
  NetworkManager* network = nullptr;
  UserInfoManager* user = nullptr;
  LoginManager* login = nullptr;
  UmManager* um = nullptr;
  AndroidAddListener* listener = nullptr;

 private:
  std::shared_ptr<engine::storage::CredentialStore> previousCredentials_;
  std::shared_ptr<engine::storage::SaveGameBackend> previousStore_;
};

}  // namespace orvo::shell::testing
