#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/network/ApiUrlPath.h"
#include "shell/tests/AccountTestSupport.h"

namespace orvo::shell::testing {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::DesktopBridgePeer;
using nlohmann::json;

constexpr const char* kPhone = "13800000000";
constexpr const char* kCode = "531975";

std::string Url(const std::string& path) { return std::string(kAccountServer) + path; }

TEST_F(AccountTest, TheSmsCodeRequestIsSignedAndItsRepliesAreToasted) {
  login->RequestSmsCode(kPhone);
  const auto sent = LastSent();
  EXPECT_EQ(sent.method, engine::net::HttpMethod::Post);
  EXPECT_EQ(sent.url, Url("/v1/authCode"));
  const json body = json::parse(sent.body);
  EXPECT_EQ(body["phoneNumber"], kPhone);
  EXPECT_EQ(body["type"], 0);
  EXPECT_EQ(body["timestamp"], Now());
  EXPECT_EQ(body["sign"], NetworkManager::SignAuthCode(kPhone, Now(), "salt-for-tests"));

  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    const char* toastStart;
  };
  const Case cases[] = {
      {"sent", R"({"code":0,"data":{"authCode":"999999"}})", "发送成功!"},
      {"refused", R"({"code":12,"message":"请求太频繁"})", "请求太频繁"},
      {"no service", nullptr, "网络错误！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login->RequestSmsCode(kPhone);
    if (c.body)
      Answer(c.body);
    else
      FailNetwork();
    EXPECT_EQ(pages->LastToast().rfind(c.toastStart, 0), 0u) << pages->LastToast();
  }
  EXPECT_TRUE(world.log().Contains("✅ 验证码发送成功"));
  EXPECT_TRUE(world.log().Contains("❌ 网络错误: "));
}

TEST_F(AccountTest, OnlyDigitsAreSentAsPhoneNumberAndCode) {
  struct Case {
    const char* what;
    bool smsCode;  // else the code check
    const char* phone;
    const char* code;
    const char* toast;
  };
  const Case cases[] = {
      {"empty code", false, kPhone, "", "验证失败!"},
      {"letters in the phone", false, "1380000000a", kCode, LoginManager::kEmptyFieldToast},
      {"a query in the code", false, kPhone, "1&checkType=1", LoginManager::kEmptyFieldToast},
      {"a space in the code", false, kPhone, "53 975", LoginManager::kEmptyFieldToast},
      {"empty phone for a code", true, "", "", LoginManager::kEmptyFieldToast},
      {"letters in the phone for a code", true, "138abc", "", LoginManager::kEmptyFieldToast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.smsCode)
      login->RequestSmsCode(c.phone);
    else
      login->VerifySmsCodeAndLogin(c.phone, c.code, nullptr);
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(pages->LastToast(), c.toast);
  }
}

TEST_F(AccountTest, TheSmsRoadSignsInWithTheRepliesValues) {
  int actions = 0;
  std::vector<PhoneLoginResponseData> signedIn;
  std::vector<std::string> tokens;
  std::vector<int32_t> ids;
  EventManager::Subscribe<PhoneLoginResponseData>(
      GameEventType::LoginSuccess, [&signedIn](const PhoneLoginResponseData& data) { signedIn.push_back(data); });
  EventManager::Subscribe<UserTokenRequest>(GameEventType::TokenGets,
                                            [&tokens](const UserTokenRequest& data) { tokens.push_back(data.token); });
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets,
                                         [&ids](const UserIDRequest& data) { ids.push_back(data.userId); });
  login->OpenLoginUI([&actions] { ++actions; });
  ASSERT_EQ(pages->opened, std::vector<int>{0});  // no carrier environment: the SMS code only
  EXPECT_TRUE(login->IsLoging);

  login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
  EXPECT_EQ(LastSent().url, Url("/v1/checkAuthCode?phoneNumber=13800000000&authCode=531975&checkType=0"));
  Answer(R"({"code":0})");
  const auto sent = LastSent();
  EXPECT_EQ(sent.url, Url("/v1/login"));
  EXPECT_EQ(json::parse(sent.body),
            json::parse(R"({"loginType":0,"phoneNumber":"13800000000","product":7,"authCode":"531975","password":""})"));
  const int64_t expiry = Now() + 86400000;
  Answer(R"({"code":0,"data":{"userId":42,"token":"tok-sms","expireTime":)" + std::to_string(expiry) +
         R"(,"wxNickName":"kid"}})");

  EXPECT_TRUE(login->IsLogin);
  EXPECT_FALSE(login->IsLoging);
  EXPECT_EQ(actions, 1);
  ASSERT_EQ(signedIn.size(), 1u);
  EXPECT_EQ(signedIn[0].token, "tok-sms");
  EXPECT_EQ(signedIn[0].userId, 42);
  EXPECT_EQ(signedIn[0].expireTime, expiry);
  EXPECT_EQ(signedIn[0].phone, kPhone);
  EXPECT_EQ(tokens, std::vector<std::string>{"tok-sms"});
  EXPECT_EQ(ids, std::vector<int32_t>{42});
  EXPECT_EQ(user->UserToken, "tok-sms");
  EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-sms");
  EXPECT_EQ(engine::storage::SaveGameStore::GetInt64(UserInfoManager::kExpireTimeKey), expiry);
  EXPECT_EQ(pages->LastToast(), "登录成功");
  EXPECT_EQ(pages->formsClosed, 1);
}

TEST_F(AccountTest, AFailedCodeCheckOrLoginIsToastedAndNobodySignsIn) {
  struct Case {
    const char* what;
    const char* check;  // null: the network fails
    const char* reply;  // of the login request; null: the network fails (when the check passed)
    const char* toastStart;
  };
  const Case cases[] = {
      {"wrong code", R"({"code":3,"message":"验证码错误"})", nullptr, "验证码错误"},
      {"check without service", nullptr, nullptr, "网络错误！"},
      {"login refused", R"({"code":0})", R"({"code":9,"message":"x"})", "登录失败"},
      {"login accepted without data", R"({"code":0})", R"({"code":0})", "登录失败"},
      {"login without service", R"({"code":0})", nullptr, "网络错误 请稍后再试！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
    if (!c.check) {
      FailNetwork();
    } else {
      Answer(c.check);
      if (std::string(c.check) == R"({"code":0})") {
        if (c.reply)
          Answer(c.reply);
        else
          FailNetwork();
      }
    }
    EXPECT_FALSE(login->IsLogin);
    EXPECT_TRUE(user->UserToken.empty());
    EXPECT_EQ(pages->LastToast().rfind(c.toastStart, 0), 0u) << pages->LastToast();
  }
}

TEST_F(AccountTest, OpeningTheSignInPageTwiceOpensItOnce) {
  login->OpenLoginUI();
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened.size(), 1u);
  EXPECT_EQ(world.log().Count("打开登录界面"), 1u);
  login->ResetLoginData();
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened.size(), 2u);
}

TEST_F(AccountTest, SignOutIsToasted) {
  struct Case {
    const char* body;  // null: the network fails
    const char* toast;
  };
  const Case cases[] = {{R"({"code":0})", "注销成功"}, {R"({"code":1})", "注销失败"}, {nullptr, "网络错误 请稍后再试！"}};
  user->SetUserInfo(kPhone, "tok-out", Now() + 1000, 1);
  for (const Case& c : cases) {
    login->RequestuserLogout();
    EXPECT_EQ(LastSent().url, Url("/v1/userLogout"));
    EXPECT_EQ(json::parse(LastSent().body)["token"], "tok-out");
    if (c.body)
      Answer(c.body);
    else
      FailNetwork();
    EXPECT_EQ(pages->LastToast(), c.toast);
  }
}

// Carrier one-tap login.

TEST_F(AccountTest, CarrierResultCodesFollowTheTable) {
  struct Case {
    const char* code;
    const char* logged;   // null: nothing particular
    bool envAfter;        // isEnvAvailable afterwards (false before)
    bool pageOpen;        // the sign-in page afterwards (open before)
    bool loging;          // IsLoging afterwards (set before)
    bool reopenedSmsOnly; // the page opened again with the SMS code only
    const char* request;  // the path sent, null: none
  };
  const Case cases[] = {
      {"0", nullptr, false, true, true, false, nullptr},
      {"100000", "其他方式登录", false, true, true, true, nullptr},
      {"600000", "um 拿到 um token ", false, true, true, false, "/v1/phoneFromToken"},
      {"600001", "拉起授权页面成功 ", false, true, true, false, nullptr},
      {"600002", "重复拉起授权页", false, true, true, false, nullptr},
      {"600024", nullptr, true, true, true, false, nullptr},
      {"700000", "用户取消登录", false, false, false, false, nullptr},
      {"123", "umCallback um异常回调:123--broken", false, true, true, true, nullptr},
      {"abc", "um 结果码无法解析", false, true, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    login->ResetLoginData();
    login->IsOpenQuickLogin = true;
    um->isEnvAvailable = false;
    login->OpenLoginUI();
    ASSERT_TRUE(pages->loginOpen);
    const size_t opened = pages->opened.size();
    const size_t sent = SentCount();
    world.log().Clear();
    UMTokenRet result;
    result.code = c.code;
    result.msg = "broken";
    result.token = "CARRIER-SECRET";
    um->EnvAvailableResult(result);
    if (c.logged) {
      EXPECT_TRUE(world.log().Contains(c.logged)) << world.log().Joined();
    }
    if (std::string(c.code) == "0") {
      EXPECT_TRUE(world.log().Entries().empty());
    }
    EXPECT_EQ(um->isEnvAvailable, c.envAfter);
    EXPECT_EQ(pages->loginOpen, c.pageOpen);
    EXPECT_EQ(login->IsLoging, c.loging);
    EXPECT_EQ(pages->opened.size() - opened, c.reopenedSmsOnly ? 1u : 0u);
    if (c.reopenedSmsOnly) {
      EXPECT_EQ(pages->opened.back(), 0);
      EXPECT_FALSE(login->IsOpenQuickLogin);
    }
    EXPECT_EQ(SentCount() - sent, c.request ? 1u : 0u);
    if (c.request) {
      EXPECT_EQ(LastSent().url, Url(c.request));
      EXPECT_EQ(json::parse(LastSent().body), json::parse(R"({"platform":1,"token":"CARRIER-SECRET","product":7})"));
    }
  }
}

TEST_F(AccountTest, WithTheBridgeStandInTheSignInPageOffersTheSmsCode) {
  um->UmInit();
  world.Step(2);
  EXPECT_TRUE(um->isFristInitUm);
  EXPECT_FALSE(um->isEnvAvailable);
  EXPECT_FALSE(login->IsQuickLogin());
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened, std::vector<int>{0});

  // Even with the environment reported, a carrier page that cannot open leaves the SMS code.
  login->ResetLoginData();
  pages->loginOpen = false;
  um->isEnvAvailable = true;
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened, (std::vector<int>{0, 0}));
  EXPECT_TRUE(login->IsLoging);
  EXPECT_FALSE(login->IsOpenQuickLogin);
}

TEST_F(AccountTest, TheCarrierTokenFromTheAndroidSideIsExchangedForASignIn) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  peer->Answer("initUmeng", {});
  peer->Answer("umGetTokenPage", {{kServiceObject, "OnAndroidMessage",
                                   R"(umOnTokenSuccess:{"code":"600000","msg":"ok","token":"CARRIER-SECRET"})"}});
  AndroidBridge::InstallPeer(peer);
  platformType = 3;  // iOS
  um->UmInit();
  um->UmInit();
  world.Step(2);
  EXPECT_TRUE(um->isEnvAvailable);
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened, std::vector<int>{1});
  world.Step(2);  // the Android side answers in a later frame
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(LastSent().url, Url("/v1/phoneFromToken"));
  EXPECT_EQ(json::parse(LastSent().body), json::parse(R"({"platform":0,"token":"CARRIER-SECRET","product":7})"));
  const int64_t expiry = Now() + 3600000;
  Answer(R"({"code":0,"data":{"phone":"13900000000","userId":8,"token":"tok-carrier","expireTime":)" +
         std::to_string(expiry) + "}}");
  EXPECT_EQ(user->UserToken, "tok-carrier");
  EXPECT_FALSE(pages->loginOpen);
  EXPECT_EQ(pages->LastToast(), "登录成功！");
  EXPECT_EQ(LastSent().url, Url("/v1/userFromToken?token=tok-carrier"));
  Answer(R"({"code":0,"data":{"userId":8,"phone":"13900000000"}})");
  EXPECT_TRUE(login->IsLogin);
  EXPECT_FALSE(login->IsLoging);
  EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-carrier");
  int initCalls = 0;
  for (const auto& call : peer->Calls()) initCalls += call.method == "initUmeng";
  EXPECT_EQ(initCalls, 1);
}

TEST_F(AccountTest, CarrierResultsFromTheAndroidSideReachTheManager) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  AndroidBridge::InstallPeer(peer);
  login->OpenLoginUI();
  listener->OnAndroidMessage(R"(umOnTokenSuccess:{"code":"700000"})");
  EXPECT_FALSE(login->IsLoging);
  EXPECT_FALSE(pages->loginOpen);
}

TEST_F(AccountTest, TheLogAndTheSaveFileNeverHoldTheTokenOrTheCode) {
  login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
  Answer(R"({"code":0})");
  Answer(R"({"code":0,"data":{"userId":42,"token":"tok-SECRET-sms","expireTime":)" + std::to_string(Now() + 1000) +
         "}}");
  UMTokenRet result;
  result.code = "600000";
  result.msg = "ok";
  result.token = "CARRIER-SECRET";
  um->EnvAvailableResult(result);
  Answer(R"({"code":0,"data":{"phone":"13900000000","userId":8,"token":"tok-SECRET-one-tap","expireTime":)" +
         std::to_string(Now() + 1000) + "}}");
  Answer(R"({"code":0,"data":{"userId":8,"phone":"13900000000"}})");
  ASSERT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-SECRET-one-tap");
  const std::string file = SaveFileText();
  ASSERT_FALSE(file.empty());
  const std::string log = world.log().Joined();
  for (const char* secret : {"tok-SECRET", "CARRIER-SECRET", kCode}) {
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace orvo::shell::testing
