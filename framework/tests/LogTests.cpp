/*
 * Checks how a message travels from Log or GameFrameworkLog through the installed helper to the
 * engine log, which capture_ records. The helper is shared by the whole process, so a test
 * installs the one it needs and TearDown takes it away again. With no helper a call is dropped
 * before its text is composed. With the default helper the text gains a time prefix and goes to an
 * engine level and channel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/kernel/DefaultLogHelper.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {
namespace {

// A fixed time makes the prefix predictable: 13:04:05 and 7 ms print as 13:04:05.007, and the date
// does not appear.
const DateTime kClock{2024, 6, 1, 13, 4, 5, 7};

class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { GameFrameworkLog::SetLogHelper(nullptr); }

  void InstallDefaultHelper() {
    GameFrameworkLog::SetLogHelper(std::make_shared<DefaultLogHelper>([] { return kClock; }));
  }

  engine::LogCapture capture_;
};

// The same null format with an argument raises once a helper is installed, so getting through
// these calls shows that composing is skipped, not merely the output.
TEST_F(LogTest, WithoutHelperNothingIsComposedOrRaised) {
  Log::Error("value {0}", 1);
  Log::Info(nullptr, 5);
  Log::Warning("{7} is out of range", 1);
  Log::Fatal("plain");
  EXPECT_TRUE(capture_.Entries().empty()) << capture_.Joined();
}

TEST_F(LogTest, DefaultHelperPrefixesTheLocalTimeAndPicksTheChannel) {
  InstallDefaultHelper();
  struct Case {
    // Captureless lambdas convert to plain function pointers, which lets the table hold one call
    // per level.
    void (*write)();
    engine::LogLevel level;
    engine::LogChannel channel;
  };
  // The engine side receives Fatal as Error, so the last two rows expect the same result.
  const Case cases[] = {
      {[] { Log::Debug("a{0}", 5); }, engine::LogLevel::Debug, engine::LogChannel::Normal},
      {[] { Log::Info("a{0}", 5); }, engine::LogLevel::Info, engine::LogChannel::Normal},
      {[] { Log::Warning("a{0}", 5); }, engine::LogLevel::Warning, engine::LogChannel::Warning},
      {[] { Log::Error("a{0}", 5); }, engine::LogLevel::Error, engine::LogChannel::Error},
      {[] { Log::Fatal("a{0}", 5); }, engine::LogLevel::Error, engine::LogChannel::Error},
  };
  for (const Case& c : cases) {
    // Without this the entry count would grow with each case and the check for exactly one would
    // fail.
    capture_.Clear();
    c.write();
    const auto entries = capture_.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "[Engine]:[13:04:05.007]:a5");
    EXPECT_EQ(entries[0].level, c.level);
    EXPECT_EQ(entries[0].channel, c.channel);
  }
}

TEST_F(LogTest, PlainMessagesPassUnchanged) {
  InstallDefaultHelper();
  // With no arguments the text is not read as a format, so its braces survive.
  Log::Info("{not a format}");
  Log::Info(std::string("owned"));
  Log::Info(42);
  const auto entries = capture_.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "[Engine]:[13:04:05.007]:{not a format}");
  EXPECT_EQ(entries[1].text, "[Engine]:[13:04:05.007]:owned");
  EXPECT_EQ(entries[2].text, "[Engine]:[13:04:05.007]:42");
}

TEST_F(LogTest, HelperReceivesEachLevelAndRemovalDropsLaterMessages) {
  struct Recorder : GameFrameworkLog::ILogHelper {
    std::vector<std::pair<GameFrameworkLogLevel, std::string>> lines;
    void Log(GameFrameworkLogLevel level, std::string_view message) override {
      lines.emplace_back(level, message);
    }
  };
  auto recorder = std::make_shared<Recorder>();
  GameFrameworkLog::SetLogHelper(recorder);
  GameFrameworkLog::Fatal("{0}/{1}", "x", 2.5);
  GameFrameworkLog::Debug("d");
  GameFrameworkLog::SetLogHelper(nullptr);
  Log::Error("late");
  // The local shared pointer keeps the recorder alive after its removal, so its lines can still be
  // read.
  ASSERT_EQ(recorder->lines.size(), 2u);
  EXPECT_EQ(recorder->lines[0], std::make_pair(GameFrameworkLogLevel::Fatal, std::string("x/2.5")));
  EXPECT_EQ(recorder->lines[1], std::make_pair(GameFrameworkLogLevel::Debug, std::string("d")));
}

TEST_F(LogTest, MissingFormatRaisesOnlyWhenAHelperWouldCompose) {
  InstallDefaultHelper();
  EXPECT_THROW(Log::Info(nullptr, 5), GameFrameworkException);
  EXPECT_TRUE(capture_.Entries().empty());
}

}  // namespace
}  // namespace OrvoFramework
