/*
 * Drives the sign-in managers without a network: a test starts an action, reads the request with
 * LastSent, gives the reply with Answer or FailNetwork, then checks manager state, recorded pages
 * and toasts, log and stores. Replies must follow the order of the requests. The SMS road needs
 * the code check answered before the login request exists; the carrier road exchanges its token
 * first and then refreshes the user. One table of unusable replies runs through SMS sign-in,
 * carrier sign-in and token refresh, and further tests keep tokens out of toasts, log and save
 * file.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "shell/network/ApiUrlPath.h"
#include "shell/tests/AccountTestSupport.h"

namespace orvo::shell::testing {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::DesktopBridgePeer;
using nlohmann::json;

constexpr const char* kPhone = "13800000000";
// Also searched for in the log and the save file by the last test, where a chance occurrence of
// these digits would fail it.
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
  // Recomputed from the phone number and time that the body carries; a signature made over another
  // time would not match its own timestamp.
  EXPECT_EQ(body["sign"], NetworkManager::SignAuthCode(kPhone, Now(), "salt-for-tests"));

  struct Case {
    const char* what;
    const char* body;  // null: the network fails
    const char* toastStart;
  };
  // "{}" is valid JSON but has no code, and counts as a reply that cannot be parsed, not as
  // success.
  const Case cases[] = {
      {"sent", R"({"code":0,"data":{"authCode":"999999"}})", "发送成功!"},
      {"refused", R"({"code":12,"message":"请求太频繁"})", "请求太频繁"},
      {"no service", nullptr, "网络错误！"},
      {"a reply without its code", "{}", "网络错误！解析失败："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login->RequestSmsCode(kPhone);
    if (c.body)
      Answer(c.body);
    else
      FailNetwork();
    // rfind(x, 0) == 0 means "starts with". A prefix is compared because a parse failure may add
    // its own details after the fixed text.
    EXPECT_EQ(pages->LastToast().rfind(c.toastStart, 0), 0u) << pages->LastToast();
  }
  // The log is not cleared between the cases, so these lines come from the first and the third
  // one.
  EXPECT_TRUE(world.log().Contains("✅ 验证码发送成功"));
  EXPECT_TRUE(world.log().Contains("❌ 网络错误: "));
}

// The code check puts both values into its URL as they are typed: "1&checkType=1" would add a
// second checkType parameter. The digit rule stops such input before a request is built.
TEST_F(AccountTest, OnlyDigitsAreSentAsPhoneNumberAndCode) {
  struct Case {
    const char* what;
    bool smsCode;  // else the code check
    const char* phone;
    const char* code;
    const char* toast;
  };
  // An empty code has a toast of its own; an empty phone number shares one with the inputs that
  // hold other characters.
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
    // The count runs over the whole test, so it stays 0 only if none of the cases so far sent
    // anything.
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(pages->LastToast(), c.toast);
  }
}

// Follows one complete SMS sign-in: page, code check, login request, then the three events, the
// stores, the toast and the closed page.
TEST_F(AccountTest, TheSmsRoadSignsInWithTheRepliesValues) {
  int actions = 0;
  std::vector<PhoneLoginResponseData> signedIn;
  std::vector<std::string> tokens;
  std::vector<int32_t> ids;
  // Subscribed before the sign-in starts. The three lists catch how often each event comes as well
  // as what it carries.
  EventManager::Subscribe<PhoneLoginResponseData>(
      GameEventType::LoginSuccess, [&signedIn](const PhoneLoginResponseData& data) { signedIn.push_back(data); });
  EventManager::Subscribe<UserTokenRequest>(GameEventType::TokenGets,
                                            [&tokens](const UserTokenRequest& data) { tokens.push_back(data.token); });
  EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets,
                                         [&ids](const UserIDRequest& data) { ids.push_back(data.userId); });
  login->OpenLoginUI([&actions] { ++actions; });
  ASSERT_EQ(pages->opened, std::vector<int>{0});  // no carrier environment: the SMS code only
  // Set from the opening of the page until the sign-in has succeeded; it is false again below.
  EXPECT_TRUE(login->IsLoging);

  login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
  EXPECT_EQ(LastSent().url, Url("/v1/checkAuthCode?phoneNumber=13800000000&authCode=531975&checkType=0"));
  // Accepting the code sends the login request by itself, so LastSent is already that request on
  // the next line.
  Answer(R"({"code":0})");
  const auto sent = LastSent();
  EXPECT_EQ(sent.url, Url("/v1/login"));
  // Compared as parsed JSON: the order of the fields does not matter, but a missing or additional
  // field fails.
  EXPECT_EQ(json::parse(sent.body),
            json::parse(R"({"loginType":0,"phoneNumber":"13800000000","product":7,"authCode":"531975","password":""})"));
  // Expiry times are in milliseconds; 86400000 is one day.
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
  // The reply has no phone number. The event carries the one that was typed.
  EXPECT_EQ(signedIn[0].phone, kPhone);
  EXPECT_EQ(tokens, std::vector<std::string>{"tok-sms"});
  EXPECT_EQ(ids, std::vector<int32_t>{42});
  EXPECT_EQ(user->UserToken, "tok-sms");
  // The token goes to the credential store, its expiry to the save game store.
  EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-sms");
  EXPECT_EQ(engine::storage::SaveGameStore::GetInt64(UserInfoManager::kExpireTimeKey), expiry);
  EXPECT_EQ(pages->LastToast(), "登录成功");
  EXPECT_EQ(pages->formsClosed, 1);
}

// Runs the managers through each way the two requests can fail. Nothing is reset between the
// cases, so a sign-in that slipped through in one would show in the next as well.
TEST_F(AccountTest, AFailedCodeCheckOrLoginIsToastedAndNobodySignsIn) {
  struct Case {
    const char* what;
    const char* check;  // null: the network fails
    const char* reply;  // of the login request; null: the network fails (when the check passed)
    const char* toastStart;
  };
  // A login reply with code 0 but no data is still a failure: there is no token to sign in with.
  const Case cases[] = {
      {"wrong code", R"({"code":3,"message":"验证码错误"})", nullptr, "验证码错误"},
      {"a check reply without its code", "{}", nullptr, "网络错误！解析失败："},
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
      // Only an accepted check leads to a login request, so only then is there a second reply to
      // give. For the other cases a null reply has no meaning.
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
    // After a failed check the last request must still be the check itself.
    if (!c.check || std::string(c.check) != R"({"code":0})") {
      EXPECT_NE(LastSent().url, Url("/v1/login")) << "the sign-in was sent after a failed check";
    }
  }
}

// A sign-in reply whose token could not be sent back as a header, or whose expiry is not a future time in
// milliseconds, is a failed sign-in: nothing is stored, the user is told, and the next sign-in works.
struct UnusableSignIn {
  const char* what;
  // Already escaped for JSON, since Data() pastes it between quotes unchanged: "tok\\nmore" here
  // is tok\nmore in the reply and becomes a line feed when parsed.
  std::string token;
  // Data() replaces the words future, past and seconds by times around Now(). An empty string
  // leaves the field out, and other text such as 1e300 is pasted as the number.
  std::string expireTime;  // JSON number; "now" stands for the current time
  const char* toast;       // of the SMS road
};

// Shared by the three tests below. 1e300 fits no 64-bit integer and ends in the toast of a failed
// request, while the other entries end in that of a refused login.
std::vector<UnusableSignIn> UnusableSignIns() {
  return {
      {"a token with CR and LF", "tok\\r\\nX-Injected: 1", "future", "登录失败"},
      {"a token with LF", "tok\\nmore", "future", "登录失败"},
      {"a token with a space", "tok en", "future", "登录失败"},
      {"a token with a control character", "tok\\u0001", "future", "登录失败"},
      {"a token beyond ASCII", "tok\\u00e9", "future", "登录失败"},
      {"an empty token", "", "future", "登录失败"},
      {"an expiry already past", "tok-late", "past", "登录失败"},
      {"an expiry in seconds", "tok-seconds", "seconds", "登录失败"},
      {"no expiry", "tok-none", "", "登录失败"},
      {"an expiry of 1e300", "tok-huge", "1e300", "网络错误 请稍后再试！"},
  };
}

// Helpers for running the table above: build the bad reply, check that it left no trace, prove
// that the managers still work, and go back to a signed-out state for the next entry.
class SignInReplies : public AccountTest {
 protected:
  // Builds an accepted reply around the bad token or expiry. extra goes in front of the token, so
  // it must be empty or end with a comma: "userId":42, gives
  // {"code":0,"data":{"userId":42,"token":...}}.
  std::string Data(const UnusableSignIn& c, const char* extra) {
    std::string expiry = c.expireTime;
    if (expiry == "future") expiry = std::to_string(Now() + 86400000);
    if (expiry == "past") expiry = std::to_string(Now() - 1);
    // A day ahead, but in seconds. With a clock at 1700000000000 this gives 1700086400, which read
    // as milliseconds lies some twenty days after the start of 1970 and so is long past.
    if (expiry == "seconds") expiry = std::to_string(Now() / 1000 + 86400);
    std::string data = std::string(R"({"code":0,"data":{)") + extra + R"("token":")" + c.token + "\"";
    if (!expiry.empty()) data += R"(,"expireTime":)" + expiry;
    return data + "}}";
  }
  // Looks at the managers' memory and at both stores. It needs Reset() before the reply, or the
  // token of the previous entry's good sign-in would still be there.
  void ExpectNothingStored() {
    EXPECT_FALSE(login->IsLogin);
    EXPECT_FALSE(login->IsLoging);
    EXPECT_TRUE(user->UserToken.empty());
    EXPECT_FALSE(user->HasToken());
    EXPECT_FALSE(credentials->Get(UserInfoManager::kTokenKey));
    EXPECT_FALSE(engine::storage::SaveGameStore::HasKey(UserInfoManager::kExpireTimeKey));
  }
  // A good SMS sign-in after the bad one: its requests go out and it is stored.
  void ExpectTheNextSignInWorks() {
    login->OpenLoginUI();
    login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
    EXPECT_EQ(LastSent().url, Url("/v1/checkAuthCode?phoneNumber=13800000000&authCode=531975&checkType=0"));
    Answer(R"({"code":0})");
    // One second ahead is enough: the expiry just has to be later than now.
    Answer(R"({"code":0,"data":{"userId":3,"token":"tok-good","expireTime":)" + std::to_string(Now() + 1000) + "}}");
    EXPECT_TRUE(login->IsLogin);
    EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-good");
    EXPECT_EQ(pages->LastToast(), "登录成功");
  }
  // Needed because an entry can end signed in, through ExpectTheNextSignInWorks. Besides the two
  // managers it clears what the recorded pages remember, as the tests read the last toast, the
  // open flag and the closing count.
  void Reset() {
    user->ResetUserData();
    login->ResetLoginData();
    pages->toasts.clear();
    pages->loginOpen = false;
    pages->formsClosed = 0;
  }
};

TEST_F(SignInReplies, AnUnusableSmsSignInReplyIsAFailedSignIn) {
  for (const UnusableSignIn& c : UnusableSignIns()) {
    SCOPED_TRACE(c.what);
    Reset();
    int actions = 0;
    int events = 0;
    // Drops the subscriber of the previous entry, which holds a reference to that round's events
    // counter. It drops the user store's handler too, so OnEnable has to follow.
    EventManager::Clear();
    user->OnEnable();  // the store's own handler, cleared above
    EventManager::Subscribe<PhoneLoginResponseData>(GameEventType::LoginSuccess,
                                                    [&events](const PhoneLoginResponseData&) { ++events; });
    login->OpenLoginUI([&actions] { ++actions; });
    login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr);
    Answer(R"({"code":0})");
    ASSERT_EQ(LastSent().url, Url("/v1/login"));
    Answer(Data(c, R"("userId":42,)"));
    ExpectNothingStored();
    // Checked before the good sign-in below, which may raise both counters.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(pages->LastToast(), c.toast);
    EXPECT_EQ(pages->formsClosed, 0) << "the sign-in page stays for another try";
    ExpectTheNextSignInWorks();
  }
}

TEST_F(SignInReplies, AnUnusableCarrierSignInReplyIsAFailedSignIn) {
  for (const UnusableSignIn& c : UnusableSignIns()) {
    SCOPED_TRACE(c.what);
    Reset();
    login->OpenLoginUI();
    const size_t before = SentCount();
    // Enters the carrier road at the token exchange, without a result from the carrier side.
    login->PhoneFromTokenignin("CARRIER");
    ASSERT_EQ(LastSent().url, Url("/v1/phoneFromToken"));
    Answer(Data(c, R"("userId":8,"phone":"13900000000",)"));
    // A usable reply is followed at once by a userFromToken request, which would make this 2.
    EXPECT_EQ(SentCount() - before, 1u) << "no user refresh after an unusable reply";
    ExpectNothingStored();
    EXPECT_EQ(user->UserId, 0);
    EXPECT_TRUE(pages->loginOpen) << "the page stays for the SMS code";
    // The wording is left open: some toast must appear, and it must not be the one for success.
    EXPECT_NE(pages->LastToast(), "登录成功！");
    EXPECT_FALSE(pages->LastToast().empty());
    ExpectTheNextSignInWorks();
  }
}

TEST_F(SignInReplies, AnUnusableRefreshedTokenLeavesTheHeldOne) {
  for (const UnusableSignIn& c : UnusableSignIns()) {
    SCOPED_TRACE(c.what);
    Reset();
    const int64_t expiry = Now() + 3600000;
    // Here a usable token is held beforehand. The refresh reply has code 0, yet its token or
    // expiry is unusable, so the held token and its own expiry must survive in memory and in the
    // store.
    user->SetUserInfo(kPhone, "tok-held", expiry, 5);
    user->RefreshToken();
    ASSERT_EQ(LastSent().url, Url("/v1/refreshToken"));
    Answer(Data(c, ""));
    EXPECT_EQ(user->UserToken, "tok-held");
    EXPECT_EQ(user->ExpireTime, expiry);
    EXPECT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-held");
    EXPECT_TRUE(world.log().Contains("刷新 Token失败"));
  }
}

// Text of the service is shown and logged without the token the store holds or the one the reply brings.
TEST_F(AccountTest, ServerTextIsShownAndLoggedWithoutTheTokens) {
  const int64_t expiry = Now() + 3600000;
  struct Case {
    const char* what;
    std::function<void()> send;
    std::string body;  // empty: a 500 with the text as its status message
    std::string shown;  // the text expected in the last toast or log line
  };
  // HELD-tok is in the store and NEW-tok comes with the reply. Both are replaced by ***, also when
  // the refresh is refused and the new token is not taken over.
  const std::vector<Case> cases = {
      {"user refresh refused", [&] { user->TokenRefreshUserData(); },
       R"({"code":401,"message":"令牌 HELD-tok 无效"})", "令牌 *** 无效"},
      {"token refresh refused", [&] { user->RefreshToken(); },
       R"({"code":9,"message":"HELD-tok 换成 NEW-tok","data":{"token":"NEW-tok","expireTime":1}})", "*** 换成 ***"},
      {"token refresh accepted", [&] { user->RefreshToken(); },
       R"({"code":0,"message":"ok NEW-tok","data":{"token":"NEW-tok","expireTime":)" + std::to_string(expiry) + "}}",
       "ok ***"},
      {"SMS code refused", [&] { login->RequestSmsCode(kPhone); }, R"({"code":3,"message":"HELD-tok 太频繁"})",
       "*** 太频繁"},
      {"code check refused", [&] { login->VerifySmsCodeAndLogin(kPhone, kCode, nullptr); },
       R"({"code":3,"message":"验证码错误 HELD-tok"})", "验证码错误 ***"},
      {"a status message", [&] { user->TokenRefreshUserData(); }, "", "请求失败: 500 *** broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, since an accepted refresh replaces the held token by NEW-tok.
    user->SetUserInfo(kPhone, "HELD-tok", expiry, 5);
    world.log().Clear();
    pages->toasts.clear();
    c.send();
    if (c.body.empty()) {
      // Completed on the transport directly, because this case needs a status and a status message
      // of its own. The step afterwards lets the managers receive it.
      auto sent = transport->LastRequest();
      ASSERT_TRUE(sent);
      engine::net::HttpResponse response;
      response.status = 500;
      response.statusMessage = "HELD-tok broke";
      ASSERT_TRUE(transport->Complete(sent->id, response));
      world.Step();
    } else {
      Answer(c.body);
    }
    const std::string log = world.log().Joined();
    std::string toasts;
    for (const auto& toast : pages->toasts) toasts += toast + "\n";
    // The masked text may turn up in either place, depending on the road. The tokens must be in
    // neither.
    EXPECT_TRUE(log.find(c.shown) != std::string::npos || toasts.find(c.shown) != std::string::npos)
        << log << toasts;
    for (const char* token : {"HELD-tok", "NEW-tok"}) {
      EXPECT_EQ(log.find(token), std::string::npos) << log;
      EXPECT_EQ(toasts.find(token), std::string::npos) << toasts;
    }
  }
}

TEST_F(AccountTest, OpeningTheSignInPageTwiceOpensItOnce) {
  // The second call does nothing, not even log, while a sign-in is under way. ResetLoginData ends
  // that state, so the call after it opens the page again.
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
  // Set once for all three cases. Each request must carry tok-out, so an accepted sign-out does
  // not by itself take the token out of the user store.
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
  // 600000 brings the token to exchange, 600024 reports the environment as available, and 700000
  // is the user's cancel, which closes the page. 100000 and the unlisted number 123 fall back to
  // the SMS page, while "abc", which is no number, is just logged.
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
    // Ends the sign-in of the previous case; without it OpenLoginUI would do nothing and the
    // counts below would start from a stale page.
    login->ResetLoginData();
    login->IsOpenQuickLogin = true;
    um->isEnvAvailable = false;
    login->OpenLoginUI();
    ASSERT_TRUE(pages->loginOpen);
    // Taken after the page is open, so the differences below count just what the result code
    // causes.
    const size_t opened = pages->opened.size();
    const size_t sent = SentCount();
    world.log().Clear();
    UMTokenRet result;
    result.code = c.code;
    result.msg = "broken";
    // Given with every code, so a code that wrongly starts the exchange would have a token to
    // send.
    result.token = "CARRIER-SECRET";
    um->EnvAvailableResult(result);
    if (c.logged) {
      EXPECT_TRUE(world.log().Contains(c.logged)) << world.log().Joined();
    }
    // The code "0" passes without a single log entry.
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
  // Initialisation counts as done although no carrier environment was reported.
  EXPECT_TRUE(um->isFristInitUm);
  EXPECT_FALSE(um->isEnvAvailable);
  EXPECT_FALSE(login->IsQuickLogin());
  login->OpenLoginUI();
  EXPECT_EQ(pages->opened, std::vector<int>{0});

  // Even with the environment reported, a carrier page that cannot open leaves the SMS code.
  login->ResetLoginData();
  // Marked closed by hand, as ResetLoginData is a matter of the manager and the pages keep their
  // own flag.
  pages->loginOpen = false;
  um->isEnvAvailable = true;
  login->OpenLoginUI();
  // The second 0 is the SMS page again: the failed carrier page is not recorded as opened, and the
  // sign-in stays under way.
  EXPECT_EQ(pages->opened, (std::vector<int>{0, 0}));
  EXPECT_TRUE(login->IsLoging);
  EXPECT_FALSE(login->IsOpenQuickLogin);
}

// The complete carrier road, with a scripted peer in place of the Android side: initialise, open
// the carrier page, receive the token as a message, exchange it, refresh the user.
TEST_F(AccountTest, TheCarrierTokenFromTheAndroidSideIsExchangedForASignIn) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  // Answers without sending a message back. The token page call instead sends one to the service
  // object, as a name, a colon and the JSON of the result.
  peer->Answer("initUmeng", {});
  peer->Answer("umGetTokenPage", {{kServiceObject, "OnAndroidMessage",
                                   R"(umOnTokenSuccess:{"code":"600000","msg":"ok","token":"CARRIER-SECRET"})"}});
  AndroidBridge::InstallPeer(peer);
  // Makes the exchange below carry platform 0, where the result code test above sends 1.
  platformType = 3;  // iOS
  um->UmInit();
  // Repeated on purpose: the peer must see a single initUmeng call, which is counted at the end.
  um->UmInit();
  world.Step(2);
  EXPECT_TRUE(um->isEnvAvailable);
  login->OpenLoginUI();
  // 1 is the carrier page, 0 the page with the SMS code only.
  EXPECT_EQ(pages->opened, std::vector<int>{1});
  world.Step(2);  // the Android side answers in a later frame
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(LastSent().url, Url("/v1/phoneFromToken"));
  EXPECT_EQ(json::parse(LastSent().body), json::parse(R"({"platform":0,"token":"CARRIER-SECRET","product":7})"));
  const int64_t expiry = Now() + 3600000;
  Answer(R"({"code":0,"data":{"phone":"13900000000","userId":8,"token":"tok-carrier","expireTime":)" +
         std::to_string(expiry) + "}}");
  // The token is held as soon as the exchange is answered, because the user refresh that follows
  // already sends it.
  EXPECT_EQ(user->UserToken, "tok-carrier");
  EXPECT_FALSE(pages->loginOpen);
  EXPECT_EQ(pages->LastToast(), "登录成功！");
  EXPECT_EQ(LastSent().url, Url("/v1/userFromToken?token=tok-carrier"));
  // This reply has no token; the one from the exchange must stay stored.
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
  // The text before the first colon selects the handler and the rest is its JSON. A cancel comes
  // with a code alone, so msg and token may be absent.
  listener->OnAndroidMessage(R"(umOnTokenSuccess:{"code":"700000"})");
  EXPECT_FALSE(login->IsLoging);
  EXPECT_FALSE(pages->loginOpen);
}

// Signs in on both roads in one test, so that both service tokens, the carrier token and the SMS
// code have passed through the managers before the texts are searched.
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
  // Shows that the second sign-in was really stored; otherwise the searches below would pass
  // without proving anything.
  ASSERT_EQ(credentials->Get(UserInfoManager::kTokenKey), "tok-SECRET-one-tap");
  const std::string file = SaveFileText();
  // An empty file would hold no secret either, so it must not count as a pass.
  ASSERT_FALSE(file.empty());
  const std::string log = world.log().Joined();
  // "tok-SECRET" is the common start of both service tokens and so finds either one.
  for (const char* secret : {"tok-SECRET", "CARRIER-SECRET", kCode}) {
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace orvo::shell::testing
