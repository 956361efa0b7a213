// Sign-in against a stand-in of the web service on 127.0.0.1 (cpp-httplib) that puts tokens everywhere it
// can: in its messages, in error pages, in replies cut short and in tokens that cannot be used. The
// requests go through the real HTTP client; the whole log of the run must hold none of the tokens. (A token
// in the status line is covered with the fake transport, which can set one.)
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/net/tests/SignallingTransport.h"
#include "shell/tests/AccountTestSupport.h"
#include "shell/tests/StandInService.h"

namespace orvo::shell::testing {
namespace {

// Tokens the service hands out or mentions; none of them may reach the log or a toast.
constexpr const char* kIssued = "eyJhbGciOiJIUzI1NiJ9.issued-to-42.c2lnbmF0dXJl";
constexpr const char* kOffered = "eyJhbGciOiJIUzI1NiJ9.offered-in-refusal.b2ZmZXJlZA";
constexpr const char* kCutShort = "eyJhbGciOiJIUzI1NiJ9.cut-short.Y3V0";
constexpr const char* kInjecting = "eyJhbGciOiJIUzI1NiJ9.injecting";

class HostileService : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    const std::string root = service_->Root();
    WebServiceConfig::SetSources([root] { return root; }, [] { return 1; });
    network->SetTransport(loopback_);
  }
  void TearDown() override {
    network->SetTransport(transport);  // closes the client's connections, so the server stops at once
    loopback_.reset();
    service_.reset();
    AccountTest::TearDown();
  }

  void Queue(const std::string& path, CannedReply reply) { service_->Queue(path, std::move(reply)); }
  // Runs frames until `requests` more replies have arrived and been handed out (waits on the transfers,
  // never sleeps).
  void Exchange(int requests) {
    for (int i = 0; i < requests; ++i) {
      completions_ = loopback_->WaitBeyond(completions_);
      world.Step();
    }
    world.Step();
  }
  std::string Future() { return std::to_string(world.wallClock().UnixMillis() + 86400000); }

  std::unique_ptr<StandInService> service_ = std::make_unique<StandInService>();
  std::shared_ptr<engine::net::testing::SignallingTransport> loopback_ =
      std::make_shared<engine::net::testing::SignallingTransport>();
  int completions_ = 0;
};

TEST_F(HostileService, TheLogOfASignInHoldsNoToken) {
  const std::string phone = "13800000000", code = "531975";

  // A sign-in whose token would inject a header: refused on the device, nothing stored.
  Queue("/v1/checkAuthCode", {200, R"({"code":0,"message":"ok"})"});
  Queue("/v1/login", {200, std::string(R"({"code":0,"message":"welcome )") + kInjecting +
                                   R"(","data":{"userId":42,"token":")" + kInjecting +
                                   R"(\r\nX-Evil: 1","expireTime":)" + Future() + "}}"});
  login->OpenLoginUI();
  login->VerifySmsCodeAndLogin(phone, code, nullptr);
  Exchange(2);
  EXPECT_FALSE(login->IsLogin);
  EXPECT_FALSE(credentials->Get(UserInfoManager::kTokenKey));
  EXPECT_EQ(pages->LastToast(), "登录失败");

  // The next sign-in works; the reply's message repeats the token.
  Queue("/v1/checkAuthCode", {200, R"({"code":0})"});
  Queue("/v1/login", {200, std::string(R"({"code":0,"message":"hello )") + kIssued +
                                   R"(","data":{"userId":42,"token":")" + kIssued + R"(","expireTime":)" +
                                   Future() + R"(,"wxNickName":"kid"}})"});
  login->OpenLoginUI();
  login->VerifySmsCodeAndLogin(phone, code, nullptr);
  Exchange(2);
  ASSERT_TRUE(login->IsLogin);
  EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), kIssued);
  EXPECT_EQ(pages->LastToast(), "登录成功");

  // Refusals that quote the held token, and one that offers another.
  Queue("/v1/userFromToken", {200, std::string(R"({"code":401,"message":"令牌 )") + kIssued + R"( 已失效"})"});
  user->TokenRefreshUserData();
  Exchange(1);
  EXPECT_EQ(pages->LastToast(), "令牌 *** 已失效");
  Queue("/v1/refreshToken", {200, std::string(R"({"code":9,"message":")") + kOffered + " replaces " + kIssued +
                                          R"(","data":{"token":")" + kOffered + R"(","expireTime":1}})"});
  user->RefreshToken();
  Exchange(1);
  // A reply cut short inside a new token, and an error page that carries the token.
  Queue("/v1/refreshToken", {200, std::string(R"({"code":0,"data":{"token":")") + kCutShort});
  user->RefreshToken();
  Exchange(1);
  Queue("/v1/userFromToken", {500, std::string("broken for ") + kIssued});
  user->TokenRefreshUserData();
  Exchange(1);
  EXPECT_EQ(pages->LastToast(), "网络错误！请求失败: 500 Internal Server Error");
  Queue("/v1/authCode", {200, std::string(R"({"code":12,"message":"slow down )") + kIssued + R"("})"});
  login->RequestSmsCode(phone);
  Exchange(1);
  EXPECT_EQ(pages->LastToast(), "slow down ***");
  Queue("/v1/userLogout", {200, std::string(R"({"code":1,"message":")") + kIssued + R"("})"});
  login->RequestuserLogout();
  Exchange(1);
  EXPECT_EQ(pages->LastToast(), "注销失败");

  // The held token went out as a header, as it should, and stayed unchanged by the refusals.
  const auto sent = service_->Authorizations();
  EXPECT_NE(std::find(sent.begin(), sent.end(), std::string("Bearer ") + kIssued), sent.end());
  EXPECT_EQ(user->UserToken, kIssued);

  const std::string log = world.log().Joined();
  std::string toasts;
  for (const auto& toast : pages->toasts) toasts += toast + "\n";
  ASSERT_NE(log.find("已保存Token数据"), std::string::npos) << log;
  for (const std::string token : {kIssued, kOffered, kCutShort, kInjecting}) {
    // Any long piece of a token counts.
    const std::string piece = token.substr(token.size() - 12);
    EXPECT_EQ(log.find(piece), std::string::npos) << token << " in the log:\n" << log;
    EXPECT_EQ(toasts.find(piece), std::string::npos) << token << " in a toast:\n" << toasts;
  }
  EXPECT_EQ(SaveFileText().find(kIssued), std::string::npos);
}

}  // namespace
}  // namespace orvo::shell::testing
