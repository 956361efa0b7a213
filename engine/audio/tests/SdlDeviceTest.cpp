/*
 * Checks the samples that SdlDevice mixes by calling its audio callback directly. Each Pull
 * returns output and also moves the voices on by the pulled frames / 48000 seconds, so the
 * positions can be worked out exactly. The last test leaves the device unopened, where
 * Mixer::Update moves the voices instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioPlayback.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SdlDevice.h"
#include "engine/audio/tests/AudioTestSupport.h"

namespace engine::audio {
namespace {

// The real device on SDL's dummy driver, its output held so that only the test pulls samples.
class SdlOutput : public ::testing::Test {
 protected:
  // The setup is done here and not in a constructor because the fatal ASSERT checks need a
  // function they can return from.
  void SetUp() override {
    // Must come before Open, since SDL reads the variable when it starts its audio. The final 1
    // replaces any value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = std::make_unique<SdlDevice>(
        SdlDevice::Options{.frequency = 48000, .channels = 2, .bufferFrames = 512, .startPaused = true});
    device_ = device.get();
    mixer_ = std::make_unique<Mixer>(std::move(device));
    ASSERT_TRUE(device_->Open());
    // The frame counts and the stereo indexing in these tests hold only for this rate and channel
    // count, so a different result ends the test here.
    ASSERT_EQ(device_->frequency(), 48000);
    ASSERT_EQ(device_->channels(), 2);
  }

  // Pulls `frames` stereo frames through SDL's callback entry point.
  std::vector<float> Pull(int frames) {
    // Prefilled with 99 so that samples the callback fails to write show up as a huge peak instead
    // of passing for silence.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    SdlDevice::AudioCallback(device_, reinterpret_cast<uint8_t*>(out.data()),
                             static_cast<int>(out.size() * sizeof(float)));
    return out;
  }
  static float Peak(const std::vector<float>& out) {
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    return peak;
  }
  // Sign changes of the left channel: twice the tone frequency per second of output.
  static int Crossings(const std::vector<float>& out) {
    int crossings = 0;
    // Steps by two to stay on the left channel and starts at the second frame, so that there is a
    // previous sample to compare with.
    for (size_t i = 2; i < out.size(); i += 2) {
      if ((out[i - 2] < 0.0f) != (out[i] < 0.0f)) ++crossings;
    }
    return crossings;
  }

  SdlDevice* device_ = nullptr;
  std::unique_ptr<Mixer> mixer_;
};

TEST_F(SdlOutput, MixesThePlayingClipAndAdvancesItsPosition) {
  AudioPlayback source(*mixer_);
  source.SetClip(testing::SineClip("tone", 1.0, 22050, 441.0));
  EXPECT_EQ(Peak(Pull(512)), 0.0f) << "nothing plays yet";

  source.Play();
  std::vector<float> out = Pull(4800);  // 0.1 s
  EXPECT_GT(Peak(out), 0.4f);
  // The tone peaks at 0.5; the small margin above it leaves room for resampling.
  EXPECT_LE(Peak(out), 0.51f);
  // 441 Hz for 0.1 s is 44.1 cycles with two crossings each, about 88.
  EXPECT_NEAR(Crossings(out), 2 * 441 * 0.1, 3) << "resampled 22050 Hz tone changed frequency";
  for (size_t i = 0; i < out.size(); i += 2) ASSERT_FLOAT_EQ(out[i], out[i + 1]) << "mono goes to both sides";
  EXPECT_NEAR(source.time(), 0.1, 1e-9);

  source.SetPitch(2.0f);
  source.SetVolume(0.5f);
  out = Pull(4800);
  EXPECT_NEAR(Crossings(out), 2 * 882 * 0.1, 5) << "pitch 2 plays an octave up";
  EXPECT_LE(Peak(out), 0.26f);
  // 0.1 s from before plus 0.1 s of output at double speed makes 0.3 s. At half volume the peak
  // drops to about 0.25.
  EXPECT_NEAR(source.time(), 0.3, 1e-9);
}

TEST_F(SdlOutput, MutedAndPlaceholderClipsAreSilentButMoveOn) {
  AudioPlayback muted(*mixer_);
  muted.SetClip(testing::SineClip("tone", 1.0, 44100));
  muted.SetMute(true);
  muted.Play();
  AudioPlayback placeholder(*mixer_);
  placeholder.SetClip(AudioClip::Placeholder("silent", 1.0));
  placeholder.Play();
  EXPECT_EQ(Peak(Pull(2400)), 0.0f);
  // 2400 frames at 48000 Hz are 0.05 s.
  EXPECT_NEAR(muted.time(), 0.05, 1e-9);
  EXPECT_NEAR(placeholder.time(), 0.05, 1e-9);
}

TEST_F(SdlOutput, ClipEndsWhenItsSamplesRunOut) {
  AudioPlayback source(*mixer_);
  // 0.01 s at 48000 Hz is 480 frames, or 960 interleaved floats: the first half of the 1920 pulled
  // below.
  source.SetClip(testing::SineClip("short", 0.01, 48000));
  source.Play();
  std::vector<float> out = Pull(960);  // 0.02 s: the second half is past the end
  mixer_->Update(1.0);                 // the frame time does not move an open device's voices
  EXPECT_FALSE(source.isPlaying());
  EXPECT_GT(Peak(std::vector<float>(out.begin(), out.begin() + 960)), 0.4f);
  // Skips four floats, two stereo frames, after the nominal end before demanding silence.
  EXPECT_EQ(Peak(std::vector<float>(out.begin() + 964, out.end())), 0.0f);
}

TEST(SdlDevice, UnopenedDeviceFollowsTheFrameTime) {
  auto device = std::make_unique<SdlDevice>();
  Mixer mixer(std::move(device));
  AudioPlayback source(mixer);
  source.SetClip(AudioClip::Placeholder("clip", 0.5));
  source.Play();
  // 15 updates of 1/30 s add up to the clip's 0.5 s.
  for (int i = 0; i < 15; ++i) mixer.Update(1.0 / 30.0);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine::audio
