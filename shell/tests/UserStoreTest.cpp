/*
 * Checks how a stored sign-in is restored at start, refreshed through the account service and
 * shown to the user. The sign-in is split: the token lies in the credential store, its expiry and
 * the user id in the save file, so a test can damage one part and keep the other. A typical test
 * stores a sign-in, calls RunInit, inspects the request in LastSent and plays the server with
 * Answer or FailNetwork. Restoring a token does not sign the user in; a successful reply to the
 * user refresh does. Times come from the world's wall clock, so expiry is exact.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "shell/network/ApiUrlPath.h"
#include "shell/tests/AccountTestSupport.h"

namespace orvo::shell::testing {
namespace {

using engine::storage::SaveGameStore;

// In milliseconds, the unit of Now() and of the stored expiry.
constexpr int64_t kHour = 3600 * 1000;

// A valid token is restored on each channel tested, but only ORVO sends the user refresh at start;
// GOOGLE and APPLE keep the token and send nothing. An expired token is removed together with its
// expiry and user id, and that is the one case that logs the sign-in line.
TEST_F(AccountTest, TheUserStoreStartRestoresOrClearsTheStoredSignIn) {
  struct Case {
    const char* what;
    bool saveFile;
    const char* token;  // null: none stored
    // Added to Now() when the sign-in is stored: -1 means expired one millisecond ago, while 0
    // would still be valid.
    int64_t expiresIn;
    ChannelType channel;
    bool refreshSent;
    bool hasToken;
    bool keysKept;
    bool signInAgainLine;  // "无有效本地Token，需要重新登录": only where a stored sign-in was lost
  };
  const Case cases[] = {
      {"no save file", false, nullptr, 0, ChannelType::ORVO, false, false, false, false},
      {"a save file without a token", true, nullptr, 0, ChannelType::ORVO, false, false, false, false},
      {"a valid token", true, "tok-valid", kHour, ChannelType::ORVO, true, true, true, false},
      {"an expired token", true, "tok-old", -1, ChannelType::ORVO, false, false, false, true},
      {"a valid token on GOOGLE", true, "tok-g", kHour, ChannelType::GOOGLE, false, true, true, false},
      {"a valid token on APPLE", true, "tok-a", kHour, ChannelType::APPLE, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(saveFile);
    // A new backend is installed after the file is removed, so no value from the previous case
    // lives on in memory.
    SaveGameStore::Install(std::make_shared<engine::storage::FileSaveGameBackend>(saveFile));
    credentials->Delete(UserInfoManager::kTokenKey);
    user->InitializeDefaultValues();
    login->ResetLoginData();
    build.channel = c.channel;
    if (c.saveFile) {
      // Saving an unrelated key creates a save file that holds no sign-in.
      SaveGameStore::SetBool("other", true);
      ASSERT_TRUE(SaveGameStore::Save());
    }
    if (c.token) StoreSignIn(c.token, Now() + c.expiresIn, 42);
    // Requests add up over the cases, so each case counts only those sent after this point.
    const size_t before = SentCount();
    world.log().Clear();
    RunInit();
    EXPECT_EQ(world.log().Contains("无有效本地Token，需要重新登录"), c.signInAgainLine);
    // Every outcome here is ordinary, the expired token included, so nothing may be logged at
    // warning level or above.
    for (const auto& entry : world.log().Entries()) {
      EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.text;
    }
    EXPECT_EQ(SentCount() - before, c.refreshSent ? 1u : 0u);
    if (c.refreshSent) {
      EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/userFromToken?token=" + c.token);
    }
    EXPECT_EQ(user->HasToken(), c.hasToken);
    // The token is null in the rows where none is stored, so it is compared only where one is
    // expected.
    EXPECT_EQ(user->UserToken, c.hasToken ? c.token : "");
    EXPECT_EQ(user->UserId, c.hasToken ? 42 : 0);
    // Token, expiry and user id are kept or removed together; a leftover of one would make a half
    // sign-in.
    EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey).has_value(), c.keysKept);
    EXPECT_EQ(SaveGameStore::HasKey(UserInfoManager::kExpireTimeKey), c.keysKept);
    EXPECT_EQ(SaveGameStore::HasKey(UserInfoManager::kUserIdKey), c.keysKept);
    // Even a valid token leaves the user signed out until the service has answered.
    EXPECT_FALSE(login->IsLogin);
  }
}

// An expiry that cannot be read says nothing about the token: the token stays in the credential store and
// the service's token refresh decides.
TEST_F(AccountTest, AnExpiryThatCannotBeReadKeepsTheTokenForTheRefreshToDecide) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> damage;  // applied to the save file of a valid stored sign-in
  };
  // The new text is built by the caller before this runs, so a damage step can read the old file
  // although it is removed here first.
  const auto writeSave = [this](const std::string& text) {
    fs::remove_all(saveFile);
    std::ofstream(saveFile, std::ios::binary | std::ios::trunc) << text;
  };
  const Case cases[] = {
      {"the file truncated", [&] { writeSave(SaveFileText().substr(0, SaveFileText().size() / 2)); }},
      {"the file zeroed", [&] { writeSave(std::string(SaveFileText().size(), '\0')); }},
      {"the file a directory", [&] {
         fs::remove(saveFile);
         fs::create_directory(saveFile);
       }},
      {"the file a dangling link", [&] {
         fs::remove(saveFile);
         // The link's target is never created: the path is there, but opening it fails.
         fs::create_symlink(saveFile.parent_path() / "gone.json", saveFile);
       }},
      {"the expiry missing", [&] { writeSave(R"({"UserId":{"type":"int32","value":42}})"); }},
      {"the expiry negative", [&] {
         // Written through the store, so the file itself is sound and only the value is useless. A
         // negative expiry counts as unreadable, not as long past, which would delete the token.
         SaveGameStore::SetInt64(UserInfoManager::kExpireTimeKey, -5);
         ASSERT_TRUE(SaveGameStore::Save());
       }},
      {"the expiry a text", [&] {
         // Here the key exists but holds a text where a number is expected.
         SaveGameStore::SetText(UserInfoManager::kExpireTimeKey, "tomorrow");
         ASSERT_TRUE(SaveGameStore::Save());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left a directory or a link at this path, so whatever is there is
    // cleared.
    fs::remove_all(saveFile);
    SaveGameStore::Install(std::make_shared<engine::storage::FileSaveGameBackend>(saveFile));
    user->InitializeDefaultValues();
    StoreSignIn("tok-kept", Now() + kHour, 42);
    c.damage();
    // A second backend opens the damaged file as a restart would; the first one was filled with
    // the good sign-in.
    SaveGameStore::Install(std::make_shared<engine::storage::FileSaveGameBackend>(saveFile));
    const size_t before = SentCount();
    RunInit();
    EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-kept");
    ASSERT_EQ(SentCount() - before, 1u);
    // The token goes to the refresh endpoint, not to userFromToken as a token with a readable
    // expiry does.
    EXPECT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/refreshToken");
    // Compared as parsed JSON, so spacing does not matter.
    EXPECT_EQ(nlohmann::json::parse(LastSent().body), nlohmann::json::parse(R"({"token":"tok-kept"})"));
    EXPECT_FALSE(login->IsLogin);
  }
}

// Only a clear refusal by the service deletes the token. With no network, a malformed reply or an
// unusable new token nothing is known about the old one, so it stays for a later start.
TEST_F(AccountTest, TheRefreshOfATokenWithAnUnreadableExpiryDecidesItsFate) {
  struct Case {
    const char* what;
    const char* body;  // null: the network fails; "NEW" stands for a usable new token
    bool signedIn;
    const char* tokenAfter;  // in the credential store; null: deleted
    // The default lets the other rows leave this column out.
    bool saveFileGone = false;
  };
  const Case cases[] = {
      {"a new token", "NEW", true, "tok-new"},
      {"refused", R"({"code":401,"message":"token无效"})", false, nullptr},
      {"refused with the save file gone", R"({"code":401,"message":"token无效"})", false, nullptr, true},
      {"no service", nullptr, false, "tok-kept"},
      {"a malformed reply", "not json", false, "tok-kept"},
      {"an unusable new token", R"({"code":0,"data":{"token":"a b","expireTime":1}})", false, "tok-kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login->ResetLoginData();
    user->InitializeDefaultValues();
    StoreSignIn("tok-kept", Now() + kHour, 42);
    // Removing just the expiry is enough to make RunInit ask for a token refresh.
    SaveGameStore::DeleteKey(UserInfoManager::kExpireTimeKey);
    ASSERT_TRUE(SaveGameStore::Save());
    // The token must be deleted after a refusal even when no save file is left to clear.
    if (c.saveFileGone) {
      std::filesystem::remove(saveFile);
      SaveGameStore::Install(std::make_shared<engine::storage::FileSaveGameBackend>(saveFile));
    }
    RunInit();
    ASSERT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/refreshToken");
    // Known only at run time, so the table marks this reply as "NEW" and the body is put together
    // below.
    const int64_t expiry = Now() + 2 * kHour;
    if (!c.body)
      FailNetwork();
    else if (std::string(c.body) == "NEW")
      Answer(R"({"code":0,"data":{"token":"tok-new","expireTime":)" + std::to_string(expiry) + "}}");
    else
      Answer(c.body);
    // Signing in takes two replies: the first brings the new token and expiry, the second the
    // user's data for that token.
    if (c.signedIn) {
      // The new sign-in is stored and completed by the user refresh.
      EXPECT_EQ(SaveGameStore::GetInt64(UserInfoManager::kExpireTimeKey), expiry);
      ASSERT_EQ(LastSent().url, std::string(kAccountServer) + "/v1/userFromToken?token=tok-new");
      Answer(R"({"code":0,"data":{"userId":42,"phone":"13800000000"}})");
    }
    EXPECT_EQ(login->IsLogin, c.signedIn);
    EXPECT_EQ(user->HasToken(), c.signedIn);
    const auto stored = credentials->Get(UserInfoManager::kTokenKey);
    EXPECT_EQ(stored.has_value(), c.tokenAfter != nullptr);
    if (c.tokenAfter) {
      EXPECT_EQ(stored, c.tokenAfter);
    }
  }
}

// The reply carries no token, so the one in the success event has to be the stored one.
TEST_F(AccountTest, TheUserRefreshSignsInAndRunsTheAction) {
  StoreSignIn("tok-valid", Now() + kHour, 42);
  int actions = 0;
  login->LoginAc = [&actions] { ++actions; };
  std::vector<PhoneLoginResponseData> signedIn;
  EventManager::Subscribe<PhoneLoginResponseData>(
      GameEventType::LoginSuccess, [&signedIn](const PhoneLoginResponseData& data) { signedIn.push_back(data); });
  RunInit();
  Answer(R"({"code":0,"data":{"userId":42,"phone":"13800000000","wxNickName":"kid"}})");
  EXPECT_TRUE(login->IsLogin);
  EXPECT_FALSE(login->IsLoging);
  EXPECT_EQ(actions, 1);
  ASSERT_EQ(signedIn.size(), 1u);
  EXPECT_EQ(signedIn[0].token, "tok-valid");
  EXPECT_EQ(signedIn[0].phone, "13800000000");
  EXPECT_EQ(user->PhoneNum, "13800000000");
  EXPECT_TRUE(world.log().Contains("刷新用户成功"));

  // Signed in already: the next refresh does not run the action again.
  user->TokenRefreshUserData();
  Answer(R"({"code":0,"data":{"userId":42,"phone":"13800000000"}})");
  EXPECT_EQ(actions, 1);
}

// A refusal shows the service's own message; a broken reply and a dead network share one general
// text.
TEST_F(AccountTest, AFailedUserRefreshLeavesTheUserSignedOutWithAToast) {
  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    const char* toastStart;
  };
  const Case cases[] = {
      {"refused", R"({"code":401,"message":"token无效"})", "token无效"},
      {"malformed reply", "not json", "网络错误！"},
      {"no service", nullptr, "网络错误！"},
  };
  StoreSignIn("tok-valid", Now() + kHour, 42);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login->IsLoging = true;
    // The sign-in is stored once, before the loop, so each case loads the token again ahead of its
    // refresh.
    user->LoadSavedToken();
    user->TokenRefreshUserData();
    if (c.body)
      Answer(c.body);
    else
      FailNetwork();
    EXPECT_FALSE(login->IsLogin);
    // rfind with position 0 tests for a prefix, so the toast may go on after the expected text.
    EXPECT_EQ(pages->LastToast().rfind(c.toastStart, 0), 0u) << pages->LastToast();
  }
}

// The expiry is inclusive: at ExpireTime == Now() the token still counts, one millisecond later it
// does not.
TEST_F(AccountTest, TheTokenIsValidUpToItsExpiryMillisecond) {
  user->UserToken = "tok";
  user->ExpireTime = Now();
  EXPECT_TRUE(user->HasToken());
  EXPECT_FALSE(user->IsTokenExpired());
  world.wallClock().SetUnixMillis(Now() + 1);
  EXPECT_FALSE(user->HasToken());
  EXPECT_TRUE(user->IsTokenExpired());
  // Expired, the getter still hands out the token, but the web client sends none.
  EXPECT_EQ(user->Token(), "tok");
  EXPECT_TRUE(world.log().Contains("请先登录账号，再获取token"));
  const auto headers = network->RequestHeaders(false);
  for (const auto& header : headers) EXPECT_NE(header.first, "Authorization");
}

TEST_F(AccountTest, TheWebClientSendsTheStoredTokenWhileItIsValid) {
  user->SetUserInfo("13800000000", "tok-live", Now() + kHour, 5);
  // Turns true only if the header is present and its value matches; a missing header leaves it
  // false.
  bool found = false;
  for (const auto& header : network->RequestHeaders(false))
    if (header.first == "Authorization") found = header.second == "Bearer tok-live";
  EXPECT_TRUE(found);
}

TEST_F(AccountTest, DatesAreShownInTheWallClocksZone) {
  // Eight hours ahead of UTC. 1700000000000 is 22:13:20 on 14 November in UTC, so both forms have
  // to show the 15th.
  world.wallClock().SetOffset(8 * 3600, "CST");
  struct Case {
    int64_t value;
    const char* date;
    const char* dateTime;
  };
  const Case cases[] = {
      {0, "无有效日期", "无有效日期"},
      {-5, "无有效日期", "无有效日期"},
      {1704067200000, "2024.01.01", "2024.01.01 08:00:00"},  // milliseconds
      {1700000000000, "2023.11.15", "2023.11.15 06:13:20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserInfoManager::FormatTimestamp(c.value), c.date) << c.value;
    EXPECT_EQ(UserInfoManager::FormatTimestampSS(c.value), c.dateTime) << c.value;
  }
  // Up to 9999999999 the value counts as seconds.
  EXPECT_EQ(UserInfoManager::FormatTimestampSS(1700000000), "2023.11.15 06:13:20");
  // The largest value still read as seconds; taken as milliseconds it would fall in April 1970.
  EXPECT_EQ(UserInfoManager::FormatTimestampSS(9999999999), "2286.11.21 01:46:39");
}

TEST_F(AccountTest, TheConsentFlagIsStoredAndReadBack) {
  user->IsAgreeLaunch();
  EXPECT_FALSE(user->GetIsAgreeLaunch());
  user->SaveAgreeLaunchInfoData();
  EXPECT_TRUE(SaveGameStore::GetBool(UserInfoManager::kAgreeLaunchKey));
  // Clears the copy in memory, so the next IsAgreeLaunch can only get the consent from the store.
  user->isAgreeOrvoLaunch = false;
  user->IsAgreeLaunch();
  EXPECT_TRUE(user->GetIsAgreeLaunch());
}

TEST_F(AccountTest, AnUnreadableStoredStateFallsBackToTheDefaults) {
  // A valid sign-in is stored first, so the throwing credential store alone accounts for the
  // fallback.
  StoreSignIn("tok-valid", Now() + kHour, 42);
  struct ThrowingStore : engine::storage::CredentialStore {
    std::optional<std::string> Get(const std::string&) override { throw std::runtime_error("keyring locked"); }
    bool Set(const std::string&, const std::string&) override { return false; }
    bool Delete(const std::string&) override { return false; }
  };
  engine::storage::CredentialStore::Install(std::make_shared<ThrowingStore>());
  // Stands for a token from before the failed load; falling back must clear it, or the user would
  // look signed in.
  user->UserToken = "left-over";
  RunInit();
  EXPECT_TRUE(world.log().Contains("加载本地数据失败: keyring locked"));
  EXPECT_TRUE(user->UserToken.empty());
  EXPECT_EQ(SentCount(), 0u);
  // Puts the fixture's own store back in place of the throwing one.
  engine::storage::CredentialStore::Install(credentials);
}

}  // namespace
}  // namespace orvo::shell::testing
