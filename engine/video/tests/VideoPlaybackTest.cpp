/*
 * Checks the playback clock and its events without decoding anything: lengths come from
 * descriptors, from VideoClip::Make or from a small backend written in the test. A test sets a
 * source, calls Play and then moves time on in steps of 1/30 s, so that ends can be expected on an
 * exact frame. Events records what the player raises on the way, and LogCapture shows that
 * failures are logged too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"
#include "engine/video/VideoPlayback.h"

namespace engine::video {
namespace {

constexpr double kFrame = 1.0 / 30.0;

// Views the text without copying it, so the text must outlive the span. The literals used here do.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Counts what a player raises.
struct Events {
  // The time is read inside the handler, so it is the position the player shows at the moment it
  // reports the end.
  explicit Events(VideoPlayback& player) {
    player.loopPointReached.Add([this](VideoPlayback& p) { loopTimes.push_back(p.time()); });
    player.errorReceived.Add(
        [this](VideoPlayback&, const std::string& message) { errors.push_back(message); });
    player.prepareCompleted.Add([this](VideoPlayback&) { ++prepared; });
    player.seekCompleted.Add([this](VideoPlayback&) { ++seeks; });
  }
  std::vector<double> loopTimes;
  std::vector<std::string> errors;
  int prepared = 0;
  int seeks = 0;
};

void Frames(VideoPlayback& player, int count) {
  for (int i = 0; i < count; ++i) player.Update(kFrame);
}

std::shared_ptr<const VideoClip> Clip(double length) { return VideoClip::Make("clip", length); }

// 12 s are 360 frames. After 359 the player must still run, and the next one must end it at
// exactly 12.0, without rounding error from the added steps.
TEST(VideoPlayback, EndsOnceAfterTheDescriptorLength) {
  auto clip = VideoClip::Load("Video/intro.mp4.video", Bytes(R"({"length": 12.0})"));
  ASSERT_NE(clip, nullptr);
  // The name drops the folder and both extensions.
  EXPECT_EQ(clip->name(), "intro");
  VideoPlayback player;
  Events events(player);
  player.SetClip(clip);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(events.prepared, 1);
  EXPECT_DOUBLE_EQ(player.length(), 12.0);
  Frames(player, 359);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(events.loopTimes.empty()) << "ended early";
  Frames(player, 1);
  EXPECT_FALSE(player.isPlaying());
  ASSERT_EQ(events.loopTimes.size(), 1u);
  EXPECT_DOUBLE_EQ(events.loopTimes[0], 12.0);
  Frames(player, 60);
  EXPECT_EQ(events.loopTimes.size(), 1u) << "the end is reported once";

  // Play after the end starts over at 0 instead of ending again at once.
  player.Play();  // from the start again
  EXPECT_DOUBLE_EQ(player.time(), 0.0);
  EXPECT_TRUE(player.isPlaying());
}

// 95 frames over a clip of 30 make three full passes with 5 frames left, which is where the
// position must be.
TEST(VideoPlayback, LoopingVideoReachesItsLoopPointEveryPass) {
  VideoPlayback player;
  Events events(player);
  player.SetClip(Clip(1.0));
  player.SetLooping(true);
  player.Play();
  Frames(player, 95);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(events.loopTimes.size(), 3u);
  EXPECT_NEAR(player.time(), 5 * kFrame, 1e-9);
}

// After 30 frames the position is 1 s. The seek to 10 leaves 2 s of the 12, or 60 frames, so the
// end must come on the 60th and not where it would have been without the seek.
TEST(VideoPlayback, SeekMovesThePositionAndTheEnd) {
  VideoPlayback player;
  Events events(player);
  player.SetClip(Clip(12.0));
  player.Play();
  Frames(player, 30);
  player.Seek(10.0);
  EXPECT_DOUBLE_EQ(player.time(), 10.0);
  EXPECT_EQ(events.seeks, 1);
  Frames(player, 59);
  EXPECT_TRUE(events.loopTimes.empty());
  Frames(player, 1);
  EXPECT_EQ(events.loopTimes.size(), 1u);

  // Back and beyond: clamped to the clip.
  player.Seek(-3.0);
  // The player has stopped at its end by now, and seeking still moves the position.
  EXPECT_DOUBLE_EQ(player.time(), 0.0);
  player.Seek(99.0);
  EXPECT_DOUBLE_EQ(player.time(), 12.0);
}

// The position set before anything is prepared must survive Play. From 2.0 in a 3 s clip, 30
// frames reach the end.
TEST(VideoPlayback, SeekBeforePlayIsWhereItStarts) {
  VideoPlayback player;
  Events events(player);
  player.SetClip(Clip(3.0));
  player.Seek(2.0);
  player.Play();
  EXPECT_DOUBLE_EQ(player.time(), 2.0);
  Frames(player, 30);
  EXPECT_EQ(events.loopTimes.size(), 1u);
}

TEST(VideoPlayback, PauseHoldsAndStopResets) {
  VideoPlayback player;
  Events events(player);
  player.SetClip(Clip(2.0));
  player.Play();
  Frames(player, 15);
  player.Pause();
  // 90 frames are 3 s, longer than the clip, so a pause that let time through would show as an
  // end.
  Frames(player, 90);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(player.isPaused());
  EXPECT_NEAR(player.time(), 0.5, 1e-9);
  player.Play();
  EXPECT_NEAR(player.time(), 0.5, 1e-9);
  Frames(player, 15);
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
  // Stop also drops the prepared state, unlike Pause, which keeps the position at 0.5 s for the
  // next Play.
  EXPECT_FALSE(player.isPrepared());
  EXPECT_DOUBLE_EQ(player.time(), 0.0);
  Frames(player, 90);
  EXPECT_TRUE(events.loopTimes.empty());
  player.Play();
  // The full 60 frames are needed again, since playing restarts from 0 after Stop.
  Frames(player, 60);
  EXPECT_EQ(events.loopTimes.size(), 1u);
}

// In each case Play itself must fail, raising one error with a text that also appears as a warning
// in the log. Prepared must not be raised, and 600 frames (20 s) must bring no end.
TEST(VideoPlayback, MissingSourceRaisesErrorAndNeverEnds) {
  struct Case {
    const char* name;
    std::function<void(VideoPlayback&)> setUp;
  };
  const Case cases[] = {
      {"no clip", [](VideoPlayback&) {}},
      {"clip failed to load",
       [](VideoPlayback& p) { p.SetClip(VideoClip::Load("Video/x.mp4.video", Bytes("{}"))); }},
      {"empty URL", [](VideoPlayback& p) { p.SetUrl(""); }},
      {"URL without descriptor", [](VideoPlayback& p) { p.SetUrl("file:///nowhere/intro.mp4"); }},
      {"remote URL", [](VideoPlayback& p) { p.SetUrl("https://example.invalid/intro.mp4"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, so a warning from an earlier one can't satisfy the check.
    LogCapture log;
    VideoPlayback player;
    Events events(player);
    c.setUp(player);
    player.Play();
    EXPECT_FALSE(player.isPlaying());
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_FALSE(events.errors[0].empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, events.errors[0])) << log.Joined();
    Frames(player, 600);
    EXPECT_TRUE(events.loopTimes.empty());
    EXPECT_EQ(events.prepared, 0);
  }
}

// The video file holds plain text, so the 1.5 s can only come from the descriptor next to it: 45
// frames to the end.
TEST(VideoPlayback, LocalUrlPlaysForTheLengthBesideIt) {
  engine::testing::TempDir dir;
  std::ofstream(dir.path() / "opening.mp4") << "not decoded";
  std::ofstream(dir.path() / "opening.mp4.video") << R"({"length": 1.5})";
  VideoPlayback player;
  Events events(player);
  player.SetUrl("file://" + (dir.path() / "opening.mp4").string());
  player.Play();
  ASSERT_TRUE(events.errors.empty()) << events.errors[0];
  EXPECT_DOUBLE_EQ(player.length(), 1.5);
  Frames(player, 45);
  EXPECT_EQ(events.loopTimes.size(), 1u);
}

TEST(VideoPlayback, FramesGoToTheTargetTexture) {
  struct Recording : VideoBackend {
    VideoOpenResult Open(const VideoClip* clip, const std::string&) override {
      // Succeeds only with a clip; the last value is the error text for the other case.
      return {clip != nullptr, 1.0, "none"};
    }
    void Present(double time, const std::string& target) override { shown->push_back({time, target}); }
    std::vector<std::pair<double, std::string>>* shown = nullptr;
  };
  // Declared before the player, which owns the backend, so the vector outlives the pointer to it.
  std::vector<std::pair<double, std::string>> shown;
  auto backend = std::make_unique<Recording>();
  backend->shown = &shown;
  VideoPlayback player(std::move(backend));
  player.SetClip(Clip(1.0));
  player.SetTargetTexture("rt:intro");
  player.Play();
  Frames(player, 2);
  // Two updates give exactly two presents: Play adds none of its own. The time passed is the one
  // after the advance, so the second is 2/30 s.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[1].first, 2 * kFrame, 1e-9);
  EXPECT_EQ(shown[1].second, "rt:intro");
}

// The first handler removes the second while the event is being raised. It captures the id by
// reference because the id is known only after the second Add. Three frames reach the end of the
// 0.1 s clip.
TEST(VideoPlayback, HandlersRemovedDuringAnEventDoNotRun) {
  VideoPlayback player;
  int later = 0;
  int laterId = 0;
  player.loopPointReached.Add([&](VideoPlayback& p) { p.loopPointReached.Remove(laterId); });
  laterId = player.loopPointReached.Add([&](VideoPlayback&) { ++later; });
  player.SetClip(Clip(0.1));
  player.Play();
  Frames(player, 3);
  EXPECT_EQ(later, 0);
}

// The descriptors fail in different ways: broken JSON, a negative length and an array where an
// object is needed. The last address is a video file, not a descriptor. A failed load returns null
// and logs an error.
TEST(VideoClip, BadDescriptorsAreLoggedFailures) {
  const std::pair<const char*, const char*> cases[] = {
      {"Video/a.mp4.video", "{\"length\":"},
      {"Video/b.mp4.video", R"({"length": -2})"},
      {"Video/c.mp4.video", R"(["length", 2])"},
      {"Video/d.mp4", "\x00\x00\x00\x18"},
  };
  for (const auto& [address, text] : cases) {
    SCOPED_TRACE(address);
    LogCapture log;
    EXPECT_EQ(VideoClip::Load(address, Bytes(text)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed to load")) << log.Joined();
  }
}

}  // namespace
}  // namespace engine::video
