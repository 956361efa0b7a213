/*
 * Checks that a live LogCapture keeps entries in the order they were logged, each with its
 * channel, and finds text by level and substring: "brok" matches "broken".
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, CaptureSeesLevelsAndChannels) {
  engine::LogCapture capture;
  engine::Log::Info("hello");
  engine::Log::Warning("careful");
  engine::Log::Write(engine::LogLevel::Error, "broken");
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].channel, engine::LogChannel::Normal);
  EXPECT_EQ(entries[1].channel, engine::LogChannel::Warning);
  EXPECT_EQ(entries[2].channel, engine::LogChannel::Error);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "brok"));
}
