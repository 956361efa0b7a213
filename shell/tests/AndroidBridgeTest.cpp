/*
 * Tests the traffic between the app and its Android side without a device. Incoming messages are
 * delivered by receiver name and method name, and the fixture's two sinks record the carrier and
 * share results made from them. Outgoing calls go to a desktop peer that plays scripted answers or
 * failures and keeps the calls it got. The other tests cover the behaviour without a peer, what
 * may appear in the log, a second receiver, and the search for a code in clipboard text.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "shell/android/AndroidAddListener.h"
#include "shell/android/AndroidHelper.h"
#include "shell/android/ClipboardManager.h"
#include "shell/android/ShareManager.h"

namespace orvo::shell {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::BridgeArg;
using engine::platform::BridgeReceivers;
using engine::platform::DesktopBridgePeer;

// The listener's object carries this name, and messages are addressed to it; under another name
// Deliver would find no receiver.
constexpr const char* kReceiver = "AndroidReceiver";

class AndroidBridgeTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The sinks are process-wide and capture this fixture, so TearDown must take them out before
    // the vectors are gone.
    AndroidAddListener::SetCarrierResultSink([this](const UMTokenRet& ret) { carrier.push_back(ret); });
    AndroidAddListener::SetShareResultSink([this](const ShareCallbackData& data) { shares.push_back(data); });
    listener = world.CreateWith<AndroidAddListener>(kReceiver);
  }
  void TearDown() override {
    AndroidAddListener::SetCarrierResultSink(nullptr);
    AndroidAddListener::SetShareResultSink(nullptr);
    AndroidBridge::InstallPeer(nullptr);
    engine::platform::Platform::Reset();
  }
  // The result tells whether a receiver took the message, not whether its text made sense.
  bool Deliver(const std::string& text, const std::string& method = "OnAndroidMessage") {
    return BridgeReceivers::Deliver(kReceiver, method, text);
  }
  // The test keeps a share of the peer to script further answers and to read the recorded calls.
  std::shared_ptr<DesktopBridgePeer> InstallPeer() {
    auto peer = std::make_shared<DesktopBridgePeer>();
    AndroidBridge::InstallPeer(peer);
    return peer;
  }

  AndroidAddListener* listener = nullptr;
  std::vector<UMTokenRet> carrier;
  std::vector<ShareCallbackData> shares;
};

// A message is a type, a colon and a body. In umOnTokenFailed:{"code":600011,"msg":"a:b"} the cut
// falls at the first colon, so the msg keeps its own, and the numeric code arrives as the text
// "600011". A known type with an unreadable body still gives a result; a text without a colon or
// with an unknown type gives none.
TEST_F(AndroidBridgeTest, CarrierMessagesReachTheCarrierSinkAndTheRestAreIgnored) {
  struct Case {
    std::string text;
    std::optional<std::string> code;  // none: nothing reaches the sink
    std::string msg, token;
  };
  const std::vector<Case> cases{
      {R"(umOnTokenSuccess:{"code":"600000","token":"tok-1","requestCode":7})", "600000", "", "tok-1"},
      {R"(umOnTokenFailed:{"code":600011,"msg":"a:b"})", "600011", "a:b", ""},  // split at the first ":" only
      {"umOnTokenFailed:not json", "", "", ""},                                // unparsable: an empty result
      {"umOnTokenSuccess:", "", "", ""},
      {R"(umOnTokenSuccess:{"requestCode":"x"})", "", "", ""},
      {"umLoginClickOther:", "100000", "其他方式登录", ""},
      {"umLoginClickOther:whatever", "100000", "其他方式登录", ""},
      {"umLoginClickOther", std::nullopt, "", ""},  // no ":" at all
      {"umOnTokenSuccess", std::nullopt, "", ""},
      {"umOnClose:{}", std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size check below counts this message alone.
    carrier.clear();
    // Ignored messages are taken as well, so this holds for the whole table.
    ASSERT_TRUE(Deliver(c.text));
    EXPECT_TRUE(shares.empty()) << c.text;
    if (!c.code) {
      EXPECT_TRUE(carrier.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(carrier.size(), 1u) << c.text;
    EXPECT_EQ(carrier[0].code, *c.code) << c.text;
    EXPECT_EQ(carrier[0].msg, c.msg) << c.text;
    EXPECT_EQ(carrier[0].token, c.token) << c.text;
  }
}

// Errors name the platform in the type, other messages in the body's "info". So
// shareOnError_WEIXIN_CIRCLE:... gives WEIXIN_CIRCLE, inner underscore included, while
// shareOnCancel_QQ with info WEIXIN_CIRCLE also gives WEIXIN_CIRCLE: there the suffix does not
// count.
TEST_F(AndroidBridgeTest, ShareMessagesGiveTheirStatePlatformAndErrorText) {
  using P = SharePlatformType;
  using S = ShareStateType;
  struct Case {
    std::string text;
    P platform;
    S state;
    // None has two readings: for OnError some text must be present but its wording is left open;
    // for the other states there must be no text.
    std::optional<std::string> error;
  };
  const std::vector<Case> cases{
      {R"(shareOnResult:{"info":"QQ"})", P::QQ, S::Result, std::nullopt},
      {R"(shareOnStart:{"info":"WEIXIN"})", P::WEIXIN, S::Start, std::nullopt},
      {R"(shareOnStartV2:{"info":"SINA"})", P::SINA, S::Start, std::nullopt},  // types are prefixes
      {R"(shareOnCancel_QQ:{"info":"WEIXIN_CIRCLE"})", P::WEIXIN_CIRCLE, S::Cancel, std::nullopt},
      {R"(shareOnResult:{"info":""})", P::Null, S::Result, std::nullopt},
      {R"(shareOnResult:{"info":"TWITTER"})", P::Null, S::Result, std::nullopt},
      {"shareOnError_WEIXIN_CIRCLE:网络错误: 超时", P::WEIXIN_CIRCLE, S::OnError, "网络错误: 超时"},
      {"shareOnError_QQ:", P::QQ, S::OnError, "未知错误"},
      {"shareOnError:boom", P::Null, S::OnError, "boom"},
      {"shareOnError_FACEBOOK:x", P::Null, S::OnError, "x"},
      {"shareOnResult:not json", P::Null, S::OnError, std::nullopt},
      {"shareOnResult:[1]", P::Null, S::OnError, std::nullopt},
      {"shareOnWhatever:{}", P::Null, S::OnError, "未知消息类型: shareOnWhatever"},
      {"xshareOnResult:{}", P::Null, S::OnError, "未知消息类型: xshareOnResult"},
  };
  for (const Case& c : cases) {
    shares.clear();
    ASSERT_TRUE(Deliver(c.text));
    // Unlike carrier messages, each share message here gives exactly one result, even one of
    // unknown type, so a waiting share always hears back.
    ASSERT_EQ(shares.size(), 1u) << c.text;
    EXPECT_EQ(shares[0].platform, c.platform) << c.text;
    EXPECT_EQ(shares[0].state, c.state) << c.text;
    if (c.error)
      EXPECT_EQ(shares[0].errorMsg, c.error) << c.text;
    else if (c.state == S::OnError)
      EXPECT_TRUE(shares[0].errorMsg && !shares[0].errorMsg->empty()) << c.text;
    else
      EXPECT_FALSE(shares[0].errorMsg) << c.text;
  }
  EXPECT_TRUE(carrier.empty());
  // An unknown platform name is logged, yet its result still arrives with the platform Null.
  // TWITTER came through the body and FACEBOOK through the type, so both ways are covered.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "平台解析异常: 未知平台类型: TWITTER"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "平台解析异常: 未知平台类型: FACEBOOK"));
}

TEST_F(AndroidBridgeTest, TheCarrierTokenNeverReachesTheLog) {
  AndroidAddListener::SetCarrierResultSink(nullptr);  // the default sink logs the result
  ASSERT_TRUE(Deliver(R"(umOnTokenSuccess:{"code":"600000","msg":"ok","token":"SECRET-CARRIER-TOKEN"})"));
  // These two checks show that the message and its result were logged; without them the missing
  // token below would prove nothing.
  EXPECT_TRUE(world.log().Contains("OnAndroidMessage-1 收到 Android 消息 messageType :umOnTokenSuccess"));
  EXPECT_TRUE(world.log().Contains("code:600000"));
  EXPECT_FALSE(world.log().Contains("SECRET-CARRIER-TOKEN")) << world.log().Joined();
}

TEST_F(AndroidBridgeTest, TheAndroidSidesAnswerToACallArrivesInALaterFrame) {
  auto peer = InstallPeer();
  // One call is scripted to set off three messages, each to a different method of the listener.
  peer->Answer("umGetTokenPage", {{kReceiver, "OnAndroidMessage", R"(umOnTokenSuccess:{"code":"600000","token":"t"})"},
                                  {kReceiver, "OnAndroidMessageLog", "sdk: page shown"},
                                  {kReceiver, "SendMsgToEngineNoJson", "plain"}});
  EXPECT_TRUE(AndroidHelper::CallAndroidMethod("umGetTokenPage").ok);
  EXPECT_TRUE(world.log().Contains("CallAndroidMethod umGetTokenPage()"));
  // Still empty right after the call: the answer is queued, so a caller never gets its result from
  // inside its own call. The step below delivers it.
  EXPECT_TRUE(carrier.empty());
  world.Step();
  ASSERT_EQ(carrier.size(), 1u);
  EXPECT_EQ(carrier[0].token, "t");
  EXPECT_TRUE(world.log().Contains("OnAndroidMessageLog 收到 Android 消息:sdk: page shown"));
  EXPECT_TRUE(world.log().Contains("SendMsgToEngineNoJson 收到 Android 消息:plain"));
}

// Three situations give three outcomes: no bridge is quiet, a failing bridge is an error, and a
// working one has its text read as a bool.
TEST_F(AndroidBridgeTest, OffAndroidACallFailsAndTheCallerIsTold) {
  EXPECT_FALSE(AndroidHelper::CurrentActivity());
  auto result = AndroidHelper::CallAndroidMethod("initUmeng");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(AndroidHelper::CallAndroidBool("isInstalled").has_value());
  // Without a bridge at all that is how this platform is, not a fault: a debug line, no warning or error.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Debug, std::string("bridge call initUmeng: ") +
                                                                engine::platform::AndroidBridge::kNotOnAndroid));
  // Looks at the whole log, so a warning from any part of the call would fail the test.
  for (const auto& entry : world.log().Entries()) {
    EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.text;
  }

  auto peer = InstallPeer();
  // A bridge that exists and fails is an error.
  peer->Fail("initUmeng", "sdk missing");
  EXPECT_FALSE(AndroidHelper::CallAndroidMethod("initUmeng").ok);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "CallAndroidMethod initUmeng failed: sdk missing"));
  peer->Answer("isInstalled", {}, "true");
  EXPECT_EQ(AndroidHelper::CallAndroidBool("isInstalled"), std::optional<bool>(true));
  // A text that is no bool gives no value instead of false, so the caller can tell "no" from "not
  // understood".
  peer->Answer("isInstalled", {}, "yes");
  EXPECT_FALSE(AndroidHelper::CallAndroidBool("isInstalled").has_value());
}

TEST_F(AndroidBridgeTest, ASecondReceiverRemovesItselfAndTheFirstKeepsReceiving) {
  auto* second = world.CreateWith<AndroidAddListener>("AnotherReceiver");
  // Taken before the step, because the object is gone after it and the plain pointer may no longer
  // be used; the Ref can still be asked.
  engine::Ref<engine::SceneObject> secondObject(second->sceneObject());
  world.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(AndroidAddListener::Instance(), listener);
  // The second listener's removal also took away its receiver, so a message to its name is
  // refused.
  EXPECT_FALSE(BridgeReceivers::Deliver("AnotherReceiver", "OnAndroidMessage", "umLoginClickOther:"));
  EXPECT_TRUE(Deliver("umLoginClickOther:"));
  EXPECT_EQ(carrier.size(), 1u);

  // With the first listener gone too, Instance gives null and nobody takes the message; the count
  // of 1 shows that nothing slipped through.
  engine::Object::Destroy(listener->sceneObject());
  world.Step();
  EXPECT_EQ(AndroidAddListener::Instance(), nullptr);
  EXPECT_FALSE(Deliver("umLoginClickOther:"));
  EXPECT_EQ(carrier.size(), 1u);
}

TEST_F(AndroidBridgeTest, ShareSendsNothingWithoutTextOrImageAndOtherwiseTheArgumentsInOrder) {
  auto peer = InstallPeer();
  // An answer without messages: the call just succeeds.
  peer->Answer("shareContent", {});
  auto* share = world.CreateWith<ShareManager>("ShareManager");
  EXPECT_FALSE(share->Share(SharePlatformType::QQ, ""));
  EXPECT_FALSE(share->Share(SharePlatformType::QQ, std::vector<uint8_t>{}, "text"));
  // Both shares were turned down before the bridge was reached, since the peer records each call
  // it gets.
  EXPECT_TRUE(peer->Calls().empty());

  const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xD9};
  EXPECT_TRUE(share->Share(SharePlatformType::WEIXIN, "hello"));
  EXPECT_TRUE(share->Share(SharePlatformType::WEIXIN_CIRCLE, jpeg, "poster"));
  ASSERT_EQ(peer->Calls().size(), 2u);
  EXPECT_EQ(peer->Calls()[0].method, "shareContent");
  EXPECT_EQ(peer->Calls()[0].args, (std::vector<BridgeArg>{std::string("WEIXIN"), std::string("hello")}));
  // The bridge gets platform, text, image, although Share takes the image before the text. The
  // Android side depends on this order.
  EXPECT_EQ(peer->Calls()[1].args, (std::vector<BridgeArg>{std::string("WEIXIN_CIRCLE"), std::string("poster"), jpeg}));
  // The log gives the image by its size, here the 4 bytes of jpeg, and not its content.
  EXPECT_TRUE(world.log().Contains("CallAndroidMethod shareContent(WEIXIN_CIRCLE, poster, <4 bytes>)"));

  AndroidBridge::InstallPeer(nullptr);
  // Without a peer the call cannot go out, and Share passes that failure on to its caller.
  EXPECT_FALSE(share->Share(SharePlatformType::SINA, "hello"));
}

TEST_F(AndroidBridgeTest, ByDefaultShareOutcomesReachTheShareManagersLog) {
  // Null puts the default sink back, which hands results to the ShareManager. As none exists yet,
  // the first message only leaves a warning.
  AndroidAddListener::SetShareResultSink(nullptr);
  ASSERT_TRUE(Deliver("shareOnError_WEIXIN_CIRCLE:denied"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "分享结果无人接收"));

  // The same message now finds the manager and is logged as a failed share.
  world.CreateWith<ShareManager>("ShareManager");
  ASSERT_TRUE(Deliver("shareOnError_WEIXIN_CIRCLE:denied"));
  ASSERT_TRUE(Deliver(R"(shareOnResult:{"info":"QQ"})"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "分享失败 平台:WEIXIN_CIRCLE 错误:denied"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "分享成功 平台:QQ"));
}

// The code is a run of exactly six digits with no ASCII letter, digit or underscore next to it.
// "abc123456 987654" therefore skips the first run and gives 987654, and "123456_" gives nothing.
// Chinese characters do not count as part of a word, so 验证码123456。 gives 123456.
TEST(ClipboardManager, ExtractsTheFirstSixDigitWord) {
  struct Case {
    std::string text, code;
  };
  const std::vector<Case> cases{
      {"您的验证码 123456 五分钟内有效", "123456"},
      {"1234567", ""},
      {"code:654321.", "654321"},
      {"abc123456 987654", "987654"},
      {"12345 678901 111111", "678901"},
      {"123456_", ""},
      {"验证码123456。", "123456"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipboardManager::ExtractVerificationCode(c.text), c.code) << c.text;

  engine::platform::Platform::SetClipboardText("");
  EXPECT_FALSE(ClipboardManager::GetClipboardText());
  // The overload without an argument searches the clipboard's text.
  EXPECT_EQ(ClipboardManager::ExtractVerificationCode(), "");
  engine::platform::Platform::SetClipboardText("短信 246810 ");
  EXPECT_EQ(ClipboardManager::GetClipboardText(), std::optional<std::string>("短信 246810 "));
  EXPECT_EQ(ClipboardManager::ExtractVerificationCode(), "246810");
  // This test has no fixture to clean up after it, so it resets the platform's clipboard itself.
  engine::platform::Platform::Reset();
}

}  // namespace
}  // namespace orvo::shell
