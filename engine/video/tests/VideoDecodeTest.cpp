/*
 * Plays real encoded files through VideoPlayback with a DecodingVideoBackend and checks what comes
 * out: the grey in the middle of the frame texture, the count of decoded frames, and the end and
 * error events. The parameterised tests run once per codec on a file encoded in SetUp, first by
 * URL and then as a clip loaded from the same bytes. The later tests cover sources that fail to
 * open, a backend that fails partway and a descriptor that replaces the decoder. Time moves only
 * through Update, so the results don't depend on the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EncodedFileTest.h"
#include "TestVideoEncoder.h"
#include "engine/testing/TempDir.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayback.h"

namespace engine::video {
namespace {

using testing::EncodeTestVideo;
using testing::GreyOfFrame;
using testing::ReadAll;
using testing::TestVideo;

// Lossy codecs give the grey back within this much.
constexpr int kGreyTolerance = 12;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// player opens it.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The handlers capture this object's address, so it must stay where it is for as long as the
// player can raise events.
struct Events {
  explicit Events(VideoPlayback& player) {
    player.loopPointReached.Add([this](VideoPlayback&) { ++loops; });
    player.errorReceived.Add([this](VideoPlayback&, const std::string& message) { errors.push_back(message); });
  }
  int loops = 0;
  std::vector<std::string> errors;
};

// The frame shown in the middle of the picture.
int ShownGrey(const VideoPlayback& player) {
  // -1 stands for no picture yet. The greys start at 30 and the tolerance is 12, so it can't pass
  // for a frame.
  auto texture = player.frameTexture();
  if (!texture || texture->empty()) return -1;
  return texture->GetPixel32(texture->width() / 2, texture->height() / 2).g;
}

// The cast is unchecked: the player must have been built with a DecodingVideoBackend. The result
// is null when the source plays without a decoder.
const VideoDecoder* Decoder(const VideoPlayback& player) {
  return static_cast<const DecodingVideoBackend&>(player.backend()).decoder();
}

class EncodedVideo : public testing::EncodedFileTest {};

TEST_P(EncodedVideo, DecodesEveryFrameOverItsDurationAndEndsOnce) {
  const TestVideo& video = GetParam();
  auto player = Player();
  Events events(*player);
  ASSERT_TRUE(player->Prepare()) << (events.errors.empty() ? "" : events.errors[0]);
  const double duration = static_cast<double>(video.frames) / video.fps;
  // Half a frame of slack: 12 frames at 12 per second must give 1 s, within about 0.042 s.
  EXPECT_NEAR(player->length(), duration, 0.5 / video.fps);
  ASSERT_NE(Decoder(*player), nullptr);
  EXPECT_EQ(Decoder(*player)->width(), video.width);
  EXPECT_EQ(Decoder(*player)->height(), video.height);

  player->Play();
  // Three game frames per video frame, then well past the end.
  const double dt = 1.0 / (3.0 * video.fps);
  // 72 updates of 1/36 s make 2 s, twice the clip's length, so a second end would show up in the
  // count.
  for (int i = 0; i < 6 * video.frames; ++i) player->Update(dt);
  // The message is evaluated only when the check fails, which is when errors[0] exists.
  EXPECT_TRUE(events.errors.empty()) << events.errors[0];
  EXPECT_EQ(events.loops, 1);
  EXPECT_FALSE(player->isPlaying());
  // Three updates fall on each video frame, yet the count must equal the number of frames: showing
  // a frame again must not decode it again.
  EXPECT_EQ(Decoder(*player)->framesDecoded(), static_cast<uint64_t>(video.frames));
  auto texture = player->frameTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), video.width);
  EXPECT_EQ(texture->height(), video.height);
  EXPECT_NEAR(ShownGrey(*player), GreyOfFrame(video.frames - 1), kGreyTolerance);
  // Rows run from the bottom up: the picture's white top is the texture's top.
  EXPECT_GT(texture->GetPixel32(video.width / 2, video.height - 2).g, 240);
  // Row 1 is near the bottom of the picture, below the white quarter, so it must carry the grey of
  // the last frame. An upside-down texture would fail here and in the check above.
  EXPECT_NEAR(texture->GetPixel32(video.width / 2, 1).g, GreyOfFrame(video.frames - 1), kGreyTolerance);
}

TEST_P(EncodedVideo, ShowsTheFrameDueAtThePlayTimeAcrossSeeksAndLoops) {
  const TestVideo& video = GetParam();
  auto player = Player();
  player->SetLooping(true);
  player->Play();
  const double frame = 1.0 / video.fps;
  struct Step {
    double seekTo;  // < 0: no seek
    double advance;
    int expectedFrame;
  };
  // Positions add up from step to step, in frames: 0.25, 2.25, 6.75, then 1 + 0.5 = 1.5 and 9 +
  // 0.25 = 9.25 after the seeks. The last step reaches 13.25, which wraps by the 12 frames of the
  // clip to 1.25. The expected frame is the position rounded down.
  const std::vector<Step> steps = {
      {-1, 0.25 * frame, 0},           // the first frame straight away
      {-1, 2.0 * frame, 2},            // on by two frames
      {-1, 4.5 * frame, 6},            // mid-frame shows the earlier one
      {1.0 * frame, 0.5 * frame, 1},   // a seek back
      {9.0 * frame, 0.25 * frame, 9},  // a seek forward
      {-1, 4.0 * frame, 1},            // past the end: looped round to frame 1
  };
  uint64_t decodedBefore = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The seek comes before the update, so the advance counts from the new position.
    if (steps[i].seekTo >= 0) player->Seek(steps[i].seekTo);
    player->Update(steps[i].advance);
    EXPECT_NEAR(ShownGrey(*player), GreyOfFrame(steps[i].expectedFrame), kGreyTolerance) << "step " << i;
    decodedBefore = Decoder(*player)->framesDecoded();
  }
  EXPECT_GT(decodedBefore, static_cast<uint64_t>(video.frames));  // the seeks back decoded again
}

// The bytes go through VideoClip::Load under an asset address, and the player gets the clip
// instead of a URL. The clip must keep its data, and its length must already be known before a
// player opens it.
TEST_P(EncodedVideo, AnAssetClipOfTheFileDecodesLikeTheFile) {
  const TestVideo& video = GetParam();
  const std::string bytes = ReadAll(path_);
  auto clip = VideoClip::Load(std::string("Video/") + video.file,
                              {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->data());
  EXPECT_NEAR(clip->length(), static_cast<double>(video.frames) / video.fps, 0.5 / video.fps);
  VideoPlayback player(std::make_unique<DecodingVideoBackend>());
  Events events(player);
  player.SetClip(clip);
  player.Play();
  // Twelve updates of one frame each cover the clip; the two extra ones must not bring a second
  // end or decode more frames.
  for (int i = 0; i < video.frames + 2; ++i) player.Update(1.0 / video.fps);
  EXPECT_TRUE(events.errors.empty());
  EXPECT_EQ(events.loops, 1);
  EXPECT_EQ(Decoder(player)->framesDecoded(), static_cast<uint64_t>(video.frames));
}

// The encoder name becomes the suffix of the test name. GoogleTest needs these suffixes to be
// unique, so a second entry with the same encoder needs another naming rule.
INSTANTIATE_TEST_SUITE_P(Codecs, EncodedVideo,
                         ::testing::Values(TestVideo{"mpeg4", "clip.mp4"}, TestVideo{"libx264", "clip.mp4"},
                                           TestVideo{"libvpx", "clip.webm"}),
                         [](const auto& info) { return std::string(info.param.encoder); });

// Files that cannot be played: every Play reports it through the error event, nothing ends. An asset
// of such bytes does not load, which the player reports the same way.
TEST(VideoDecode, DamagedOrUnsupportedFilesRaiseTheErrorEvent) {
  engine::testing::TempDir dir;
  std::string why;
  const auto good = dir.path() / "good.mp4";
  if (!EncodeTestVideo({"mpeg4", "good.mp4"}, good.string(), &why)) GTEST_SKIP() << why;
  const std::string bytes = ReadAll(good);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first two cases are cut from a playable file, so they begin like a real video; the others
  // never were one. The explicit length and the count constructor keep the zero bytes in the last
  // case.
  const std::vector<Case> cases = {
      {"truncated.mp4", bytes.substr(0, bytes.size() / 2)},
      {"header-only.mp4", bytes.substr(0, 64)},
      {"empty.mp4", ""},
      {"text.mp4", "this is not a video at all"},
      {"noise.webm", std::string(4096, '\x5a')},
      {"picture.mp4", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir.path() / c.name, c.bytes);
    for (bool fromAsset : {false, true}) {
      VideoPlayback player(std::make_unique<DecodingVideoBackend>());
      Events events(player);
      if (fromAsset) {
        // The bytes give no clip, and the null result is passed on to the player so that Play has
        // to report the missing source.
        auto clip = VideoClip::FromVideoBytes(c.name, c.bytes);
        EXPECT_EQ(clip, nullptr);
        player.SetClip(clip);
      } else {
        player.SetUrl((dir.path() / c.name).string());
      }
      player.Play();
      // A failed Play must not leave the player in a state where the next one is silent, so two
      // calls give two errors.
      player.Play();
      // Six seconds of updates after the failures must add neither an error nor an end.
      for (int i = 0; i < 60; ++i) player.Update(0.1);
      EXPECT_EQ(events.errors.size(), 2u) << (fromAsset ? "asset" : "file");
      EXPECT_EQ(events.loops, 0);
      EXPECT_FALSE(player.isPlaying());
    }
  }
}

// A backend whose file breaks while playing: playing stops and the error event fires once.
TEST(VideoDecode, AFileThatBreaksWhilePlayingStopsWithTheErrorEvent) {
  // Opens with a length of 5 s and no error, then reports a broken packet once three frames have
  // been presented.
  struct Breaking : VideoBackend {
    int presents = 0;
    VideoOpenResult Open(const VideoClip*, const std::string&) override { return {true, 5.0, {}}; }
    void Present(double, const std::string&) override { ++presents; }
    std::string TakeError() override { return presents == 3 ? "broken packet" : ""; }
  };
  auto backend = std::make_unique<Breaking>();
  // Ownership moves to the player below. The raw pointer keeps the count readable and is valid
  // while the player lives.
  Breaking* raw = backend.get();
  VideoPlayback player(std::move(backend));
  Events events(player);
  player.SetUrl("x.mp4");
  player.Play();
  // 20 s of updates would run well past the 5 s length, so a player that carried on would raise an
  // end and present more than three times.
  for (int i = 0; i < 200; ++i) player.Update(0.1);
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_EQ(events.errors[0], "broken packet");
  EXPECT_EQ(events.loops, 0);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(raw->presents, 3);
}

// Content without the file, or with a stand-in file, still plays by its descriptor.
TEST(VideoDecode, ADescriptorStandsInForAMissingOrUndecodableFile) {
  for (bool standInFile : {false, true}) {
    SCOPED_TRACE(standInFile ? "stand-in file" : "no file");
    engine::testing::TempDir dir;
    // Both streams are temporaries, closed before the URL is set. The descriptor's name is the
    // whole video file name with .video added.
    if (standInFile) std::ofstream(dir.path() / "intro.mp4") << "placeholder";
    std::ofstream(dir.path() / "intro.mp4.video") << R"({"length": 0.5})";
    VideoPlayback player(std::make_unique<DecodingVideoBackend>());
    Events events(player);
    player.SetUrl((dir.path() / "intro.mp4").string());
    player.Play();
    for (int i = 0; i < 20; ++i) player.Update(0.1);
    EXPECT_TRUE(events.errors.empty());
    EXPECT_DOUBLE_EQ(player.length(), 0.5);
    EXPECT_EQ(events.loops, 1);
    // A null decoder shows that the length came from the descriptor, in both passes of the loop.
    EXPECT_EQ(Decoder(player), nullptr);
  }
}

}  // namespace
}  // namespace engine::video
