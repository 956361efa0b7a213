/*
 * Drives the web client without a network: a fake transport records what the manager sends, a test
 * completes the request with a chosen reply, and one step of the test world lets the callbacks
 * run. The tests then compare the recorded request, the parsed record or error text, and the
 * captured log with what they expect. The address and platform sources are static state shared by
 * the tests, so the fixture installs them before a test and removes them afterwards. Further tests
 * check the MD5 helpers, the platform names and the fallback to the loaded app configuration.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/tests/Files.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/testing/TestWorld.h"
#include "shell/config/AppConfig.h"
#include "shell/tests/ShellTestSupport.h"
#include "shell/network/ApiUrlPath.h"
#include "shell/network/MD5Utils.h"
#include "shell/network/NetworkManager.h"
#include "shell/network/WebServiceConfig.h"

namespace orvo::shell {
namespace {

using engine::net::FakeHttpTransport;
using engine::net::HttpHeaders;
using engine::net::HttpResponse;

constexpr const char* kServer = "https://api.orvoland.example";

// Gives a test a manager wired to the fake transport. The usual order is to send through the
// manager, call Answer, then look at the captured reply or at errors.
class WebClient : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The platform source reads the member at the time of the call, so a test can change
    // platformType after SetUp and the next request will use the new value.
    WebServiceConfig::SetSources([] { return std::string(kServer); }, [this] { return platformType; });
    manager = world.CreateWith<NetworkManager>("NetworkManager");
    // Must come before the first request, since the tests find what was sent by asking this
    // transport.
    manager->SetTransport(transport);
  }
  // The installed platform source captures the fixture, so it has to be removed before the fixture
  // is gone; otherwise a later call would read a destroyed object.
  void TearDown() override { WebServiceConfig::SetSources(nullptr, nullptr); }

  // Answers the last request and lets the main thread deliver it.
  void Answer(int status, std::string body, std::string statusMessage = "OK") {
    // Only the newest request is answered, so a test that sends several and wants replies to each
    // must call Answer after each one. A failed ASSERT leaves this helper, not the calling test.
    auto sent = transport->LastRequest();
    ASSERT_TRUE(sent);
    HttpResponse response;
    response.status = status;
    response.statusMessage = std::move(statusMessage);
    response.body = std::move(body);
    ASSERT_TRUE(transport->Complete(sent->id, response));
    world.Step();
  }
  // The callback appends rather than overwrites, so the size of errors also shows whether a
  // failure was reported twice. Tests that loop over cases clear the list first.
  NetworkManager::ErrorCallback RecordError() {
    return [this](const std::string& message) { errors.push_back(message); };
  }

  int platformType = 1;
  // The fixture keeps its own reference, so a request can still be completed after the manager has
  // been destroyed.
  std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
  NetworkManager* manager = nullptr;
  std::vector<std::string> errors;
};

// The headers are compared as an ordered list: content type, then authorization if there is a
// token, then platform. An empty platform name still sends the header, while nullopt leaves it
// out.
TEST_F(WebClient, EveryRequestCarriesTheHeadersInOrder) {
  struct Case {
    const char* what;
    std::string token;
    int platformType;
    bool platformNameExists;
    HttpHeaders headers;
  };
  // The row without a platform name has to stay last: the source it installs is not removed again,
  // so later rows would lose their platform header too.
  const Case cases[] = {
      {"no token, Android", "", 1, true, {{"Content-Type", "application/json"}, {"platform", "Android"}}},
      {"a valid token, iOS",
       "tok-1",
       4,
       true,
       {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok-1"}, {"platform", "ios"}}},
      {"unknown platform: the header is sent empty", "", 0, true, {{"Content-Type", "application/json"}, {"platform", ""}}},
      {"no platform name at all", "tok-2", 2, false, {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok-2"}}},
  };
  for (const Case& c : cases) {
    platformType = c.platformType;
    manager->SetTokenSource([&c] { return c.token; });
    if (!c.platformNameExists) manager->SetPlatformNameSource([] { return std::nullopt; });
    manager->GetHttp<UserLogoutResponse>(ApiUrlPath::UserLogout(), nullptr, nullptr);
    manager->PostHttp<UserTokenRequest, UserLogoutResponse>(ApiUrlPath::UserLogout(), {"t"}, nullptr, nullptr);
    auto sent = transport->SentRequests();
    ASSERT_GE(sent.size(), 2u);
    // Each pass sends a GET and then a POST, so the GET is the last but one request and the POST
    // is the last.
    EXPECT_EQ(sent[sent.size() - 2].request.headers, c.headers) << c.what << " (GET)";
    EXPECT_EQ(sent.back().request.headers, c.headers) << c.what << " (POST)";
    EXPECT_EQ(world.log().Contains("自动添加 Header TokenAuthorizationBearer"), !c.token.empty()) << c.what;
    // Without this, the authorization line logged for the "tok-1" row would still be found in the
    // next row, which has no token and expects none.
    world.log().Clear();
  }
}

TEST_F(WebClient, APostSendsTheRecordAsJsonAndLogsItsAddress) {
  PhoneLoginRequest request;
  request.phoneNumber = "13800000000";
  request.product = 7;
  request.authCode = "123456";
  manager->PostHttp<PhoneLoginRequest, PhoneLoginResponse>(ApiUrlPath::PhoneLogin(), request, nullptr, nullptr);
  auto sent = transport->LastRequest();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->request.method, engine::net::HttpMethod::Post);
  EXPECT_EQ(sent->request.url, "https://api.orvoland.example/v1/login");
  // The body is compared as text, so the key order counts: the keys are sorted by name. Fields
  // left unset are still sent with their defaults, here loginType 0 and an empty password.
  EXPECT_EQ(sent->request.body,
            R"({"authCode":"123456","loginType":0,"password":"","phoneNumber":"13800000000","product":7})");
  EXPECT_TRUE(world.log().Contains("urlhttps://api.orvoland.example/v1/login"));
}

TEST_F(WebClient, ASuccessfulReplyArrivesAsItsRecord) {
  std::optional<PhoneLoginResponse> reply;
  manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::UserFromTokenQuery("t"), [&](const PhoneLoginResponse& r) { reply = r; },
                                       RecordError());
  Answer(200, R"({"code":0,"message":"ok","data":{"userId":12,"phone":"138","token":"new","expireTime":1893456000000,"wxNickName":"小明"}})");
  ASSERT_TRUE(reply);
  EXPECT_TRUE(errors.empty());
  ASSERT_TRUE(reply->data);
  EXPECT_EQ(reply->data->userId, 12);
  EXPECT_EQ(reply->data->expireTime, 1893456000000);
  EXPECT_EQ(reply->data->wxNickName, "小明");
  EXPECT_TRUE(world.log().Contains("get Success:"));
}

// An HTTP 200 whose code is not 0 still goes to the success callback, so callers must look at code
// themselves. A null data becomes an empty optional, not a parse failure.
TEST_F(WebClient, ARefusalWithNullDataStillArrivesWithItsMessage) {
  std::optional<PhoneLoginResponse> reply;
  manager->PostHttp<PhoneLoginRequest, PhoneLoginResponse>(ApiUrlPath::PhoneLogin(), {}, [&](const PhoneLoginResponse& r) { reply = r; },
                                                           RecordError());
  Answer(200, R"({"code":1003,"message":"验证码错误","data":null})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->code, 1003);
  EXPECT_EQ(reply->message, "验证码错误");
  EXPECT_FALSE(reply->data);
}

TEST_F(WebClient, FailuresReachOnErrorAndNeverOnSuccess) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string statusMessage;
    std::string errorStart;
  };
  const Case cases[] = {
      {"not JSON", 200, "<html>", "OK", "解析失败："},
      {"JSON of the wrong kind", 200, R"({"code":"zero"})", "OK", "解析失败："},
      {"not an object", 200, "[1,2]", "OK", "解析失败："},
      {"server error", 500, "oops", "Internal Server Error", "请求失败: 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    errors.clear();
    bool succeeded = false;
    manager->GetHttp<RefreshTokenResponse>(ApiUrlPath::RefreshToken(), [&](const RefreshTokenResponse&) { succeeded = true; },
                                           RecordError());
    Answer(c.status, c.body, c.statusMessage);
    EXPECT_FALSE(succeeded) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what;
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // message starts with the expected text. The rest of a parse error is left open here.
    EXPECT_EQ(errors[0].rfind(c.errorStart, 0), 0u) << c.what << ": " << errors[0];
  }
  // errors still holds the result of the last row, and this checks its whole text: the status and
  // its message are reported, but the body "oops" is not.
  EXPECT_EQ(errors[0], "请求失败: 500 Internal Server Error");
}

// Every reply record carries `code`: a reply without it is malformed, whichever record it is read as.
TEST_F(WebClient, AReplyWithoutItsCodeIsMalformed) {
  struct Outcome {
    bool succeeded = false;
    std::vector<std::string> errors;
  };
  // The record argument is passed only for its type, which picks the template instance. Capturing
  // the local out by reference works because Answer delivers the reply before the lambda returns.
  auto get = [this](auto record, const std::string& body) {
    using R = decltype(record);
    Outcome out;
    manager->GetHttp<R>(ApiUrlPath::UserLogout(), [&out](const R&) { out.succeeded = true; },
                        [&out](const std::string& message) { out.errors.push_back(message); });
    Answer(200, body);
    return out;
  };
  for (const char* body : {"{}", R"({"message":"发送成功","data":null})", R"({"data":{"token":"t","expireTime":1}})"}) {
    SCOPED_TRACE(body);
    // Elements of a braced list are evaluated from left to right, so each request is answered
    // before the next is sent, as Answer needs.
    const Outcome outcomes[] = {get(GetAuthCodeResponse{}, body),   get(AuthCodeResponse{}, body),
                                get(PhoneLoginResponse{}, body),    get(phoneFromTokenResponse{}, body),
                                get(RefreshTokenResponse{}, body),  get(UserLogoutResponse{}, body),
                                get(GetSigninResponse{}, body),     get(SigninResponse{}, body)};
    for (const Outcome& out : outcomes) {
      EXPECT_FALSE(out.succeeded);
      ASSERT_EQ(out.errors.size(), 1u);
      EXPECT_EQ(out.errors[0].rfind("解析失败：", 0), 0u) << out.errors[0];
    }
  }
}

// Numbers are read into their fields only when they fit: a value out of range, or not a whole number
// where an integer is kept, makes the reply malformed instead of wrapping or converting out of range.
TEST_F(WebClient, ReplyNumbersOutOfTheirFieldsRangeAreMalformed) {
  struct Case {
    const char* what;
    std::string data;  // the `data` object of a sign-in reply
    bool accepted;
    int32_t userId = 0;
    int64_t expireTime = 0;
  };
  // The limits are tested on both sides: 2147483647 fits userId and -2147483649 is one too low.
  // 42.0 is accepted because it has no fraction. 2^63 written as a float needs its own row,
  // because INT64_MAX converted to double rounds up to exactly 2^63, so a plain "not greater than"
  // comparison in double would accept it.
  const Case cases[] = {
      {"in range", R"({"userId":2147483647,"expireTime":9223372036854775807})", true, 2147483647, INT64_MAX},
      {"lowest", R"({"userId":-2147483648,"expireTime":-9223372036854775808})", true, INT32_MIN, INT64_MIN},
      {"a whole number written as a float", R"({"userId":42.0,"expireTime":1.8934560e12})", true, 42, 1893456000000},
      {"userId beyond 32 bits", R"({"userId":99999999999})", false},
      {"userId below 32 bits", R"({"userId":-2147483649})", false},
      {"userId a fraction", R"({"userId":1.7})", false},
      {"userId 1e300", R"({"userId":1e300})", false},
      {"expireTime 1e300", R"({"expireTime":1e300})", false},
      {"expireTime -1e300", R"({"expireTime":-1e300})", false},
      {"expireTime just beyond 64 bits", R"({"expireTime":9223372036854775808})", false},
      {"expireTime 2^63 as a float", R"({"expireTime":9.223372036854775808e18})", false},
      {"expireTime a fraction", R"({"expireTime":1893456000000.5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    std::optional<PhoneLoginResponse> reply;
    manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::UserLogout(), [&](const PhoneLoginResponse& r) { reply = r; },
                                         RecordError());
    // The row's object is spliced into a reply with a valid code, so a rejection can come only
    // from the number under test.
    Answer(200, R"({"code":0,"data":)" + c.data + "}");
    EXPECT_EQ(reply.has_value(), c.accepted);
    if (c.accepted) {
      ASSERT_TRUE(reply && reply->data);
      EXPECT_EQ(reply->data->userId, c.userId);
      EXPECT_EQ(reply->data->expireTime, c.expireTime);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].rfind("解析失败：", 0), 0u) << errors[0];
    }
  }
  // The code itself, and numbers of the other records, are checked the same way.
  for (const char* body : {R"({"code":1e300})", R"({"code":2147483648})", R"({"code":0.5})",
                           R"({"code":0,"data":{"signInCount":1e300}})", R"({"code":0,"data":{"lastSignInTime":1e300}})"}) {
    SCOPED_TRACE(body);
    errors.clear();
    bool succeeded = false;
    manager->GetHttp<GetSigninResponse>(ApiUrlPath::UserLogout(), [&](const GetSigninResponse&) { succeeded = true; },
                                        RecordError());
    Answer(200, body);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(errors.size(), 1u);
  }
}

// A reply that is not JSON is reported by where it stops being JSON; the parser's own message would
// quote the text there, which may be a token.
TEST_F(WebClient, AReplyThatIsNotJsonIsReportedByItsPositionOnly) {
  // Positions count bytes from 1. The first text has 37 bytes, so its end is reported as 38. In
  // "tok-SECRET" the t could begin true, and the o at byte 2 rules that out. In the last text a
  // complete object takes 40 bytes and a space follows, so the same o is byte 43.
  const std::pair<std::string, size_t> cases[] = {
      {R"({"code":0,"data":{"token":"tok-SECRET)", 38},  // the end of the text
      {"tok-SECRET", 2},
      {R"({"code":0,"data":{"token":"tok-SECRET"}} tok-SECRET)", 43},
  };
  for (const auto& [body, position] : cases) {
    SCOPED_TRACE(body);
    errors.clear();
    manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::UserLogout(), nullptr, RecordError());
    Answer(200, body);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "解析失败：回复不是有效的 JSON（第 " + std::to_string(position) + " 字节）");
  }
}

TEST_F(WebClient, NoReplyAtAllReachesOnError) {
  manager->GetHttp<UserLogoutResponse>(ApiUrlPath::UserLogout(), nullptr, RecordError());
  auto sent = transport->LastRequest();
  HttpResponse none;
  // The transport itself fails here, with no HTTP status to report, yet the message has the same
  // prefix as for a status of 500.
  none.error = engine::net::HttpError::NoConnection;
  ASSERT_TRUE(transport->Complete(sent->id, none));
  world.Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("请求失败: ", 0), 0u);

  // Without a server address the request is refused before it is sent, and fails the same way.
  WebServiceConfig::SetSources(nullptr, nullptr);
  // Removing the sources is not enough, because the client then falls back to the app
  // configuration, which must be empty as well for there to be no address.
  AppConfig::Instance().ResetForTests();
  manager->GetHttp<UserLogoutResponse>(ApiUrlPath::UserLogout(), nullptr, RecordError());
  world.Step();
  // The first error is still in the list, so 2 means that exactly one was added, with nothing
  // completed on the transport.
  EXPECT_EQ(errors.size(), 2u);
}

// Three paths are covered: a reply that parses, a reply with a failing status and one that is not
// JSON. The path names are searched for as well, since a GET must not log its address at all,
// unlike the POST to the login path above.
TEST_F(WebClient, NoAddressTokenReplyOrHeaderValueReachesTheLog) {
  manager->SetTokenSource([] { return std::string("bearer-secret"); });
  manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::CheckAuthCodeQuery("13800000000", "654321"), nullptr, RecordError());
  Answer(200, R"({"code":0,"message":"reply-secret","data":{"token":"token-secret"}})");
  manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::UserFromTokenQuery("query-secret"), nullptr, RecordError());
  Answer(500, "body-secret", "status-secret");
  manager->PostHttp<UserTokenRequest, UserLogoutResponse>(ApiUrlPath::UserLogout(), {"body-token-secret"}, nullptr,
                                                         RecordError());
  Answer(200, "not json reply-secret");
  const std::string log = world.log().Joined();
  for (const char* secret : {"bearer-secret", "654321", "checkAuthCode", "query-secret", "userFromToken", "reply-secret",
                             "token-secret", "body-secret", "body-token-secret"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in:\n" << log;
}

TEST_F(WebClient, QueryValuesArrivePercentEncoded) {
  // The & and = inside the phone number must not start a second checkType parameter, and a bare +
  // could be read as a space. They become %26, %3D and %2B, and the real space becomes %20.
  manager->GetHttp<AuthCodeResponse>(ApiUrlPath::CheckAuthCodeQuery("138&checkType=1", "12+3 4"), nullptr, nullptr);
  EXPECT_EQ(transport->LastRequest()->request.url,
            "https://api.orvoland.example/v1/checkAuthCode?phoneNumber=138%26checkType%3D1&authCode=12%2B3%204&checkType=0");
  manager->GetHttp<PhoneLoginResponse>(ApiUrlPath::UserFromTokenQuery("a+b&c=d#e"), nullptr, nullptr);
  EXPECT_EQ(transport->LastRequest()->request.url, "https://api.orvoland.example/v1/userFromToken?token=a%2Bb%26c%3Dd%23e");
  EXPECT_EQ(ApiUrlPath::GetSigninQuery(9), "https://api.orvoland.example/v1/signin?product=9");
}

TEST_F(WebClient, ADestroyedManagerCallsNothingBack) {
  bool called = false;
  manager->GetHttp<UserLogoutResponse>(ApiUrlPath::UserLogout(), [&](const UserLogoutResponse&) { called = true; },
                                       [&](const std::string&) { called = true; });
  // The id is read while the request is outstanding, so the reply can be given after the manager
  // is gone.
  const uint64_t id = transport->LastRequest()->id;
  engine::Object::DestroyImmediate(&manager->object());
  HttpResponse ok;
  ok.status = 200;
  // This body has no code, so a living manager would report it as malformed. Both callbacks set
  // the same flag, so a call to either one fails the test.
  ok.body = "{}";
  transport->Complete(id, ok);
  world.Step(2);
  EXPECT_FALSE(called);
}

TEST_F(WebClient, TheSmsCodeSignatureIsTheMd5OfPhoneTimeAndSaltAndChangesEveryMillisecond) {
  // The request takes its timestamp from the world's wall clock, so fixing the clock makes the
  // digest repeatable. One millisecond more must give a different signature.
  world.wallClock().SetUnixMillis(1704067200000);
  const GetAuthCodeRequest first = NetworkManager::MakeGetAuthCodeRequest("13800000000", "orvo-salt");
  EXPECT_EQ(first.timestamp, 1704067200000);
  EXPECT_EQ(first.type, 0);
  EXPECT_EQ(first.sign, "f5abab80c2377273633b2f2f62565286");
  world.wallClock().SetUnixMillis(1704067200001);
  const GetAuthCodeRequest next = NetworkManager::MakeGetAuthCodeRequest("13800000000", "orvo-salt");
  EXPECT_EQ(next.sign, "3acdc17a50ea282021a742c168966aa7");
  // Signing with the same phone, time and salt directly gives the same digest, so the signature
  // depends on nothing else in the request.
  EXPECT_EQ(NetworkManager::SignAuthCode("13800000000", 1704067200001, "orvo-salt"), next.sign);
}

TEST_F(WebClient, TheLocalTimeComesFromTheWallClockWithItsOffset) {
  world.wallClock().SetUnixMillis(1704067200000);
  world.wallClock().SetOffset(8 * 3600);
  const auto now = manager->GetAccurateLocalTime();
  // The offset is in seconds. The clock stands at midnight UTC, so eight hours ahead gives 08:00
  // on the same day.
  EXPECT_EQ(now.utcOffsetSeconds, 8 * 3600);
  EXPECT_EQ(now.local.hour, 8);
  EXPECT_EQ(now.local.day, 1);
}

TEST(Md5, DigestsAreLowerCaseHexOfTheBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
  };
  for (const auto& [text, digest] : cases) {
    // Text is digested as its bytes, so both functions must agree, including on the empty input
    // and on characters that take several bytes.
    EXPECT_EQ(MD5Utils::GetMD5FromString(text), digest) << text;
    EXPECT_EQ(MD5Utils::GetMD5FromBytes(text), digest) << text;
  }
}

TEST(Md5, AFileIsDigestedAsAStreamAndAMissingOneGivesNone) {
  engine::testing::TempDir dir;
  engine::LogCapture log;
  const auto path = dir.path() / "data.bin";
  std::string bytes(200000, 'x');
  engine::assets::testing::WriteFile(path, bytes);
  // The digest of the same bytes in memory is the reference, so a block that is skipped, repeated
  // or cut short while streaming would show up as a difference.
  EXPECT_EQ(MD5Utils::GetMD5FromFile(path), MD5Utils::GetMD5FromBytes(bytes));
  EXPECT_EQ(MD5Utils::GetMD5FromFile(dir.path() / "none.bin"), std::nullopt);
  // A missing file gives an empty optional and also logs an error with its path, so callers can
  // tell it apart from an empty file, which has a digest.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "文件不存在：" + (dir.path() / "none.bin").string()));
}

TEST(PlatformName, TheWebServiceKnowsAndroidAndIosOnly) {
  // 1 and 2 map to Android, 3 and 4 to ios. Anything outside that range, including 0 and negative
  // values, gives an empty name, which the client then sends as an empty platform header.
  const std::pair<int, std::string> cases[] = {{0, ""}, {1, "Android"}, {2, "Android"}, {3, "ios"}, {4, "ios"}, {5, ""}, {-1, ""}};
  for (const auto& [type, name] : cases) EXPECT_EQ(PlatformNameForType(type), name) << type;
}

}  // namespace
}  // namespace orvo::shell

namespace orvo::shell {
namespace {

// Without other sources the client reads the loaded app configuration: its server address (production
// or development host) and its platform type.
class WebClientOnAppConfig : public testing::ShellContentTest {};

TEST_F(WebClientOnAppConfig, TheAddressAndThePlatformComeFromTheAppConfiguration) {
  WebServiceConfig::SetSources(nullptr, nullptr);
  // With no server address the result is the bare path, so this has to be checked before the
  // configuration is loaded.
  EXPECT_EQ(ApiUrlPath::PhoneLogin(), "/v1/login") << "no configuration loaded";
  WriteAppConfig(true);
  AppConfig::Instance().LoadConfig();
  EXPECT_EQ(ApiUrlPath::PhoneLogin(), "https://api.test/v1/login");
  auto transport = std::make_shared<engine::net::FakeHttpTransport>();
  auto* manager = world.CreateWith<NetworkManager>("NetworkManager");
  manager->SetTransport(transport);
  manager->GetHttp<UserLogoutResponse>(ApiUrlPath::UserLogout(), nullptr, nullptr);
  ASSERT_TRUE(transport->LastRequest());
  EXPECT_EQ(transport->LastRequest()->request.url, "https://api.test/v1/userLogout");
  // The platform header is added last, so back() finds it whether or not an authorization header
  // was sent.
  EXPECT_EQ(transport->LastRequest()->request.headers.back(), (std::pair<std::string, std::string>{"platform", "Android"}));
}

}  // namespace
}  // namespace orvo::shell
