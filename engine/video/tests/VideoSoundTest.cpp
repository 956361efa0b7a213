// The sound of video files: decoded from the file and mixed in step with the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EncodedFileTest.h"
#include "TestVideoEncoder.h"
#include "engine/audio/Mixer.h"
#include "engine/testing/TempDir.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayback.h"

namespace engine::video {
namespace {

using audio::Mixer;
using audio::VoiceState;
using testing::EncodeTestVideo;
using testing::ReadAll;
using testing::TestVideo;

double Rms(const std::vector<float>& interleaved, int channels, int channel, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double v = interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

class EncodedSound : public testing::EncodedFileTest {
 protected:
  // The file's player, with its sound through mixer_.
  std::unique_ptr<VideoPlayback> Player() {
    auto player = EncodedFileTest::Player();
    player->SetMixer(mixer_);
    return player;
  }
  // One game frame: the mixer moves on first, then the video (the runtime's order).
  void Frame(VideoPlayback& player, double dt = 1.0 / 30.0) {
    mixer_->Update(dt);
    player.Update(dt);
  }
  std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
};

// The tone comes back as written: its length, both channels in order, its loudness and its pitch; the
// file and an asset of its bytes decode alike.
TEST_P(EncodedSound, DecodesTheToneWithItsLengthChannelsLoudnessAndPitch) {
  std::string error;
  auto clip = VideoDecoder::DecodeSoundFile(path_.string(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), testing::kToneRate);
  EXPECT_NEAR(clip->length(), 1.0, 0.1);
  EXPECT_EQ(clip->name(), "clip");
  const auto& s = clip->samples();
  const size_t from = static_cast<size_t>(0.2 * clip->frequency()), to = static_cast<size_t>(0.7 * clip->frequency());
  const double left = Rms(s, 2, 0, from, to), right = Rms(s, 2, 1, from, to);
  EXPECT_NEAR(left, testing::kToneAmplitude / std::sqrt(2.0), 0.05);
  EXPECT_NEAR(right / left, 0.5, 0.05) << "the channels are swapped or mixed";
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[(i - 1) * 2] < 0.0f) != (s[i * 2] < 0.0f);
  const double hz = crossings / 2.0 / (static_cast<double>(to - from) / clip->frequency());
  EXPECT_NEAR(hz, testing::kToneHz, testing::kToneHz * 0.03);

  auto fromBytes = VideoDecoder::DecodeSoundBytes(std::make_shared<const std::string>(ReadAll(path_)), "clip.mp4",
                                                  &error);
  ASSERT_TRUE(fromBytes) << error;
  EXPECT_EQ(fromBytes->frames(), clip->frames());
}

// The voice follows the picture through play, pause, resume, seek, speed, the end, a loop and stop.
TEST_P(EncodedSound, TheVoiceFollowsThePicture) {
  auto player = Player();
  player->Play();
  ASSERT_TRUE(player->soundVoice());
  EXPECT_EQ(mixer_->StateOf(player->soundVoice()), VoiceState::Playing);
  for (int i = 0; i < 9; ++i) Frame(*player);
  EXPECT_NEAR(mixer_->TimeOf(player->soundVoice()), player->time(), 1e-6);

  player->Pause();
  EXPECT_EQ(mixer_->StateOf(player->soundVoice()), VoiceState::Paused);
  const double held = mixer_->TimeOf(player->soundVoice());
  for (int i = 0; i < 5; ++i) Frame(*player);
  EXPECT_DOUBLE_EQ(mixer_->TimeOf(player->soundVoice()), held);
  player->Play();
  EXPECT_EQ(mixer_->StateOf(player->soundVoice()), VoiceState::Playing);

  player->Seek(0.1);
  EXPECT_DOUBLE_EQ(mixer_->TimeOf(player->soundVoice()), 0.1);
  player->SetPlaybackSpeed(2.0f);
  for (int i = 0; i < 6; ++i) Frame(*player);
  EXPECT_NEAR(player->time(), 0.5, 1e-6);
  EXPECT_NEAR(mixer_->TimeOf(player->soundVoice()), 0.5, 1e-6) << "the speed is the voice's pitch";
  player->SetPlaybackSpeed(1.0f);

  // Past the end of a video that does not loop: the sound is over too.
  for (int i = 0; i < 30; ++i) Frame(*player);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(mixer_->ActiveVoices().empty());

  // A looping video starts its sound again at each pass.
  player->SetLooping(true);
  player->Play();
  for (int i = 0; i < 36; ++i) Frame(*player);
  ASSERT_TRUE(player->isPlaying());
  ASSERT_EQ(mixer_->ActiveVoices().size(), 1u);
  EXPECT_NEAR(mixer_->ActiveVoices()[0].time, player->time(), Mixer::kEndTolerance + 1.0 / 30.0);

  player->Stop();
  EXPECT_TRUE(mixer_->ActiveVoices().empty());
}

// Each speed change reaches the voice's pitch, whenever it comes: before the voice starts, while it
// plays, while it is paused (taking effect on resume), and back again. Checked every frame, before the
// drift correction could pull a voice at the wrong pitch back into line.
TEST_P(EncodedSound, ThePitchFollowsEverySpeedChange) {
  struct Step {
    const char* when;
    float speed;
    bool whilePaused;
  };
  const std::vector<Step> steps = {
      {"before the first Play", 0.5f, false}, {"while playing", 2.0f, false},
      {"while paused", 1.5f, true},           {"back to normal", 1.0f, false},
      {"held still", 0.0f, false},            {"moving again", 1.0f, false},
  };
  auto player = Player();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.when);
    if (step.whilePaused) player->Pause();
    player->SetPlaybackSpeed(step.speed);
    player->Play();  // starts, resumes, or leaves a playing video alone
    ASSERT_TRUE(player->soundVoice());
    for (int i = 0; i < 3; ++i) {
      Frame(*player);
      EXPECT_NEAR(mixer_->TimeOf(player->soundVoice()), player->time(), 1e-6) << "frame " << i;
    }
  }
}

// What the device hears: the tone while playing, silence while paused.
TEST_P(EncodedSound, TheMixerRendersTheSoundOfAPlayingVideo) {
  auto player = Player();
  player->Play();
  std::vector<float> out(4800 * 2);
  mixer_->Render(out.data(), 4800, 2, testing::kToneRate);
  EXPECT_NEAR(Rms(out, 2, 0, 1200, 4800), testing::kToneAmplitude / std::sqrt(2.0), 0.05);
  player->Pause();
  mixer_->Render(out.data(), 4800, 2, testing::kToneRate);
  EXPECT_EQ(Rms(out, 2, 0, 0, 4800), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, EncodedSound,
                         ::testing::Values(TestVideo{"mpeg4", "clip.mp4", 12, 12, 64, 48, "aac"},
                                           TestVideo{"libvpx", "clip.webm", 12, 12, 64, 48, "libopus"},
                                           TestVideo{"libvpx", "clip.webm", 12, 12, 64, 48, "libvorbis"}),
                         [](const auto& info) { return std::string(info.param.audioEncoder); });

// A video without a sound track plays its picture with no voice and no complaint.
TEST(VideoSound, AVideoWithoutSoundPlaysSilently) {
  engine::testing::TempDir dir;
  const auto path = dir.path() / "mute.mp4";
  std::string why;
  if (!EncodeTestVideo({"mpeg4", "mute.mp4"}, path.string(), &why)) GTEST_SKIP() << why;
  std::string error;
  EXPECT_FALSE(VideoDecoder::DecodeSoundFile(path.string(), &error));
  EXPECT_EQ(error, "");
  auto mixer = std::make_shared<Mixer>();
  VideoPlayback player(std::make_unique<DecodingVideoBackend>());
  player.SetMixer(mixer);
  player.SetUrl("file://" + path.string());
  int ends = 0;
  player.loopPointReached.Add([&](VideoPlayback&) { ++ends; });
  player.Play();
  for (int i = 0; i < 40; ++i) player.Update(1.0 / 30.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.soundVoice());
  EXPECT_TRUE(mixer->ActiveVoices().empty());
}

// A voice the mixer takes for a more important sound stays silent until the next Play or Seek, rather
// than stealing its slot back every frame.
TEST(VideoSound, AStolenVoiceWaitsForTheNextPlayOrSeek) {
  engine::testing::TempDir dir;
  const auto path = dir.path() / "clip.mp4";
  std::string why;
  if (!EncodeTestVideo({"mpeg4", "clip.mp4", 12, 12, 64, 48, "aac"}, path.string(), &why)) GTEST_SKIP() << why;
  auto mixer = std::make_shared<Mixer>(nullptr, 1);
  VideoPlayback player(std::make_unique<DecodingVideoBackend>());
  player.SetMixer(mixer);
  player.SetUrl("file://" + path.string());
  player.Play();
  audio::VoiceParams other;
  other.clip = audio::AudioClip::Placeholder("jingle", 5.0);
  other.mix.priority = 0;
  auto jingle = mixer->Start(other);
  ASSERT_EQ(mixer->StateOf(player.soundVoice()), VoiceState::Stolen);
  for (int i = 0; i < 3; ++i) player.Update(1.0 / 30.0);
  EXPECT_EQ(mixer->StateOf(jingle), VoiceState::Playing);
  EXPECT_EQ(mixer->StateOf(player.soundVoice()), VoiceState::Stolen) << "no new voice was asked for";
  mixer->Stop(jingle);
  player.Seek(0.5);
  ASSERT_TRUE(player.soundVoice());
  EXPECT_EQ(mixer->StateOf(player.soundVoice()), VoiceState::Playing);
  EXPECT_DOUBLE_EQ(mixer->TimeOf(player.soundVoice()), 0.5);
}

}  // namespace
}  // namespace engine::video
