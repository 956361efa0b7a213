// Reachability, ports and the one-at-a-time ping on the manual clock.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/network/EnginePing.h"
#include "framework/network/NetworkHelper.h"

namespace OrvoFramework::Tests {
namespace {

using engine::platform::NetworkReachability;
using engine::platform::Platform;

// Keeps the text alone and drops the level, since the ping tests compare messages only.
struct LogRecorder : GameFrameworkLog::ILogHelper {
  std::vector<std::string> lines;
  void Log(GameFrameworkLogLevel, std::string_view message) override { lines.emplace_back(message); }
};

// A ping that answers when told to.
struct FakePing : IPlatformPing {
  // Points at the fixture's fields, so a test can set the answer after the ping was created. The
  // fixture has to outlive the ping.
  bool* done;
  int* time;
  FakePing(bool* d, int* t) : done(d), time(t) {}
  bool IsDone() const override { return *done; }
  int Time() const override { return *time; }
};

// Helper, reachability and ping factory are shared by the process, so SetUp sets all three and
// TearDown puts them back for later tests.
class EnginePingTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    GameFrameworkLog::SetLogHelper(log);
    Platform::SetReachability(NetworkReachability::ViaLocalAreaNetwork);
    // Notes each ping as address/seconds instead of sending one. The lambda captures the fixture,
    // so TearDown must remove it before the fixture goes.
    EnginePing::SetPingFactory([this](const std::string& ip, int timeoutSeconds) {
      pinged.push_back(ip + "/" + std::to_string(timeoutSeconds));
      return std::make_unique<FakePing>(&answered, &answerTime);
    });
  }
  void TearDown() override {
    EnginePing::SetPingFactory(nullptr);
    Platform::SetReachability(NetworkReachability::ViaLocalAreaNetwork);
    GameFrameworkLog::SetLogHelper(nullptr);
  }
  // Frames until the callback ran; their count.
  int FramesUntilCalled(const std::vector<int>& results, int limit = 2000) {
    // Steps one frame at a time and returns the number of the first frame that finds a result. The
    // limit keeps a callback that never comes from hanging the test.
    for (int frame = 1; frame <= limit; ++frame) {
      world.Step(1);
      if (!results.empty()) return frame;
    }
    return -1;
  }

  std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
  std::vector<std::string> pinged;
  bool answered = false;
  int answerTime = -1;
};

TEST_F(EnginePingTest, WithoutNetworkThePingGivesMinusOneAtOnce) {
  Platform::SetReachability(NetworkReachability::NotReachable);
  std::vector<int> results;
  EnginePing::CreatePing("10.0.0.1", [&](int value) { results.push_back(value); });
  // Running is already reported before the first frame, even though there is no network to ping.
  EXPECT_TRUE(EnginePing::IsRunning());
  world.Step(2);
  EXPECT_EQ(results, (std::vector<int>{-1}));
  // Reachability is checked first, so the factory was never asked for a ping.
  EXPECT_TRUE(pinged.empty());
  EXPECT_EQ(log->lines, (std::vector<std::string>{"网络不可用"}));
  // The ping outlasts its callback for a moment, so one more frame passes before it must be gone.
  world.Step(1);
  EXPECT_FALSE(EnginePing::IsRunning());
  EXPECT_EQ(EnginePing::Timeout(), 20);
}

TEST_F(EnginePingTest, AnAnswerReportsItsTimeAndASecondPingMeanwhileIsIgnored) {
  std::vector<int> results, ignored;
  EnginePing::CreatePing("10.0.0.2", [&](int value) { results.push_back(value); });
  // Neither this call nor the one with an empty address replaces or queues behind the running
  // ping, and their callbacks never run.
  EnginePing::CreatePing("10.0.0.3", [&](int value) { ignored.push_back(value); });
  EnginePing::CreatePing("", [&](int value) { ignored.push_back(value); });
  world.Step(5);
  EXPECT_TRUE(results.empty());
  answered = true;
  answerTime = 42;
  ASSERT_GT(FramesUntilCalled(results), 0);
  EXPECT_EQ(results, (std::vector<int>{42}));
  EXPECT_EQ(log->lines.back(), "网络可用 42");
  // Ten more frames would give an ignored ping the time to start if it had been queued after all.
  world.Step(10);
  EXPECT_TRUE(ignored.empty());
  EXPECT_EQ(pinged.size(), 1u);
  // Only the address is compared, which leaves the seconds handed to the factory open.
  EXPECT_EQ(pinged[0].rfind("10.0.0.2/", 0), 0u);
}

TEST_F(EnginePingTest, AnUnansweredPingTimesOutAfterTheTimeOutAndTwoTenths) {
  EnginePing::SetTimeout(2);
  // Zero and negative values are ignored, so the 2 set before stays in force.
  EnginePing::SetTimeout(0);
  EnginePing::SetTimeout(-3);
  EXPECT_EQ(EnginePing::Timeout(), 2);
  std::vector<int> results;
  EnginePing::CreatePing("10.0.0.4", [&](int value) { results.push_back(value); });
  // No answer is ever given here, so only the time-out can end the wait.
  const int frames = FramesUntilCalled(results);
  // 2.2 s of 0.1 s waits; each wait ends at the earliest in the next frame.
  EXPECT_NEAR(frames * world.dt(), 2.2, 0.25);
  EXPECT_EQ(results, (std::vector<int>{-1}));
  EXPECT_EQ(log->lines.back(), "网络不可用 -1");
  world.Step(1);
  // Destroying the ping object sets the time-out to 20 s for the next one.
  EXPECT_EQ(EnginePing::Timeout(), 20);
  results.clear();
  EnginePing::CreatePing("10.0.0.5", [&](int value) { results.push_back(value); });
  // Again the time-out plus two tenths, now 20 + 0.2. The tolerance is wider because about 202
  // waits can each end a little late.
  EXPECT_NEAR(FramesUntilCalled(results) * world.dt(), 20.2, 0.5);
}

TEST(IcmpPingTest, FinishesWithAnAnswerOrACleanMinusOne) {
  // Whether this process may open a ping socket depends on the machine; either way the ping ends.
  IcmpPing ping("127.0.0.1", 2000);
  IcmpPing bad("not an address", 2000);
  ASSERT_TRUE(ping.WaitDone(std::chrono::seconds(5)));
  // Accepts a measured time as well as -1, the result when no answer could be had.
  EXPECT_GE(ping.Time(), -1);
  ASSERT_TRUE(bad.WaitDone(std::chrono::seconds(5)));
  // An address that cannot be used still finishes, with -1 instead of an exception or an endless
  // wait.
  EXPECT_EQ(bad.Time(), -1);
}

TEST(NetHelpers, ReachabilityPortsAndAddressFamilies) {
  Platform::SetReachability(NetworkReachability::ViaCarrierDataNetwork);
  // Mobile data counts as reachable but not as Wi-Fi.
  EXPECT_TRUE(NetworkHelper::IsReachable());
  EXPECT_TRUE(NetworkHelper::IsViaCarrierData());
  EXPECT_FALSE(NetworkHelper::IsWifi());
  Platform::SetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(NetworkHelper::IsReachable());
  // There is no fixture to restore the shared setting, so the test does it itself.
  Platform::SetReachability(NetworkReachability::ViaLocalAreaNetwork);

  // Occupies a port for the checks below. The port in the address stays 0, so the system picks a
  // free one, and getsockname reads back which it was.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  EXPECT_FALSE(Utility::Net::PortIsAvailable(port));
  // The two ports after it may be taken by other programs, so the test only demands that the busy
  // one is not returned.
  EXPECT_NE(Utility::Net::GetFirstAvailablePort(port, port + 2), port);
  // Both ends belong to the range: a range of one busy port has nothing to offer and gives -1.
  EXPECT_EQ(Utility::Net::GetFirstAvailablePort(port, port), -1);
  ::close(fd);

  const auto v4 = Utility::Net::GetIPv6Address("127.0.0.1");
  EXPECT_EQ(v4.first, Utility::AddressFamily::InterNetwork);
  EXPECT_EQ(v4.second, "127.0.0.1");
  const auto v6 = Utility::Net::GetIPv6Address("::1");
  EXPECT_EQ(v6.first, Utility::AddressFamily::InterNetworkV6);
  EXPECT_EQ(v6.second, "::1");
  // Names under .invalid never resolve. The fallback is the input unchanged with the IPv4 family,
  // so that family alone does not prove that the text is an address.
  const auto unknown = Utility::Net::GetIPv6Address("no-such-host.invalid");
  EXPECT_EQ(unknown.first, Utility::AddressFamily::InterNetwork);
  EXPECT_EQ(unknown.second, "no-such-host.invalid");
}

}  // namespace
}  // namespace OrvoFramework::Tests
