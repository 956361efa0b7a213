/*
 * Tests the calls a game makes to the Android side, with a scripted peer standing in for the
 * device. A call goes through AndroidBridge to the installed peer and returns at once, while its
 * scripted messages wait until MainThread::Drain hands them to the receiver registered under their
 * name. Peer, receivers and queue are process-wide, so the fixture clears them between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AndroidBridge.h"

namespace engine::platform {
namespace {

class Bridge : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  // One test registers a receiver that captures a local vector by reference, so registrations and
  // queued messages must not outlive the test.
  void TearDown() override {
    AndroidBridge::InstallPeer(nullptr);
    BridgeReceivers::Clear();
    MainThread::Clear();
  }
};

TEST_F(Bridge, OffAndroidACallFailsWithAnErrorTheCallerCanHandle) {
  LogCapture log;
  EXPECT_FALSE(AndroidBridge::IsAvailable());
  BridgeResult r = AndroidBridge::Call("loginAuth", {std::string("appId"), 5000, true});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, AndroidBridge::kNotOnAndroid);
  EXPECT_TRUE(log.Contains("loginAuth"));
}

TEST_F(Bridge, ThePeersMessageReachesTheNamedReceiverSplitAtTheFirstColon) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  // One answer holds two messages in delivery order plus the immediate return value. The JSON body
  // has colons of its own, so only a split at the first one leaves it whole.
  peer->Answer("loginAuth",
               {{"OneTapLogin", "OnMessage", "umOnTokenSuccess:{\"token\":\"a:b\",\"code\":\"600000\"}"},
                {"OneTapLogin", "OnMessage", "umOnClose"}},
               "started");
  peer->Fail("share", "no share target");
  AndroidBridge::InstallPeer(peer);

  std::vector<std::tuple<std::string, std::string, std::string>> got;
  BridgeReceivers::Register("OneTapLogin", [&](const std::string& method, const BridgeMessage& m) {
    got.emplace_back(method, m.type, m.body);
  });

  BridgeResult r = AndroidBridge::Call("loginAuth", {std::string("key"), 3, false});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, "started");
  EXPECT_TRUE(got.empty()) << "the answer arrives in a later frame";
  MainThread::Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0],
            std::make_tuple("OnMessage", "umOnTokenSuccess", "{\"token\":\"a:b\",\"code\":\"600000\"}"));
  EXPECT_EQ(got[1], std::make_tuple("OnMessage", "umOnClose", ""));

  // Counted before the calls below, so the single entry is loginAuth with its arguments' types
  // intact.
  ASSERT_EQ(peer->Calls().size(), 1u);
  EXPECT_EQ(peer->Calls()[0].args, (std::vector<BridgeArg>{std::string("key"), 3, false}));
  EXPECT_FALSE(AndroidBridge::Call("share").ok);
  EXPECT_FALSE(AndroidBridge::Call("unscripted").ok);

  LogCapture log;
  // With the receiver gone, delivery returns false and warns with the reason, but the body, which
  // can carry a login token, must stay out of the log.
  BridgeReceivers::Unregister("OneTapLogin");
  EXPECT_FALSE(
      BridgeReceivers::Deliver("OneTapLogin", "OnMessage", "umOnTokenSuccess:{\"token\":\"secret\"}"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no such receiver"));
  EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(Bridge, AMessageSaysWhetherItHadASeparator) {
  struct Case {
    std::string text, type, body;
    bool separated;
  };
  // The flag tells "umLoginClickOther" from "umLoginClickOther:", which both give an empty body;
  // "a:b:c" splits into "a" and "b:c".
  for (const Case& c : std::vector<Case>{{"umLoginClickOther", "umLoginClickOther", "", false},
                                         {"umLoginClickOther:", "umLoginClickOther", "", true},
                                         {":x", "", "x", true},
                                         {"a:b:c", "a", "b:c", true}}) {
    BridgeMessage m = BridgeMessage::Parse(c.text);
    EXPECT_EQ(m.type, c.type) << c.text;
    EXPECT_EQ(m.body, c.body) << c.text;
    EXPECT_EQ(m.hasSeparator, c.separated) << c.text;
  }
}

TEST_F(Bridge, ByteArgumentsReachThePeerUnchanged) {
  auto peer = std::make_shared<DesktopBridgePeer>();
  peer->Answer("shareContent", {});
  AndroidBridge::InstallPeer(peer);
  // The zero byte and the values above 0x7F would expose any handling of the array as text.
  const std::vector<uint8_t> bytes{0xFF, 0xD8, 0x00, 0x7F};
  EXPECT_TRUE(AndroidBridge::Call("shareContent", {std::string("QQ"), std::string("hi"), bytes}).ok);
  ASSERT_EQ(peer->Calls().size(), 1u);
  ASSERT_EQ(peer->Calls()[0].args.size(), 3u);
  EXPECT_EQ(std::get<std::vector<uint8_t>>(peer->Calls()[0].args[2]), bytes);
}

}  // namespace
}  // namespace engine::platform
