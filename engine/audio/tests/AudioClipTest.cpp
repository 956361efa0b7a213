/*
 * Tests how AudioClip turns bytes into clips. Real codecs are covered by encoding a sine with the
 * support helpers and loading it back, and placeholder descriptors by small JSON texts. The
 * remaining cases feed in broken or shortened data and check whether a clip still results and what
 * gets logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/tests/AudioTestSupport.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

using testing::kFrame;

// Views the text without copying it, so the string must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Largest absolute sample, or 0 for a clip without samples.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

struct EncodedCase {
  const char* address;
  int format;
  int frequency;
  int channels;
};

TEST(AudioClip, DecodesEncodedFilesWithRealLengthChannelsAndFrequency) {
  const EncodedCase cases[] = {
      {"Audio/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
      {"Audio/tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2},
      {"Audio/tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 16000, 1},
      {"Audio/tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2},
  };
  for (const EncodedCase& c : cases) {
    SCOPED_TRACE(c.address);
    // A fatal assertion leaves the whole test, so a missing codec fails it and the later formats
    // are not tried.
    ASSERT_TRUE(testing::CanEncode(c.format, c.channels, c.frequency)) << "this libsndfile lacks the codec";
    std::vector<uint8_t> bytes = testing::EncodeSine(c.format, 2.0, c.frequency, c.channels);
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::Load(c.address, bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    // The length has a tolerance because lossy codecs can pad the signal.
    EXPECT_NEAR(clip->length(), 2.0, kFrame);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    // The count covers all channels: 96000 stereo frames, two seconds at 48000 Hz, make 192000
    // samples.
    EXPECT_EQ(clip->samples().size(), static_cast<size_t>(clip->frames() * c.channels));
    EXPECT_GT(Peak(*clip), 0.3f) << "decoded to silence";
    EXPECT_FALSE(clip->isPlaceholder());
  }
}

TEST(AudioClip, PlaceholderDescriptorGivesALengthAndNoSamples) {
  std::string json = R"({"length": 2.4})";
  auto clip = AudioClip::Load("Assets/Voice/第一课 hello.mp3.clip", Bytes(json));
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isPlaceholder());
  // The name loses its directory and both extensions, while the space and the non-ASCII characters
  // stay.
  EXPECT_EQ(clip->name(), "第一课 hello");
  EXPECT_DOUBLE_EQ(clip->length(), 2.4);
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_DOUBLE_EQ(AudioClip::LengthOf(clip), 2.4);
  // A null clip counts as zero length, so callers need no check of their own.
  EXPECT_DOUBLE_EQ(AudioClip::LengthOf(nullptr), 0.0);
}

TEST(AudioClip, UnusableBytesAreALoggedFailureWithNoClip) {
  // The descriptor cases each break a different rule: incomplete JSON, a negative length, a length
  // given as a string, and no length key.
  const std::pair<const char*, std::string> cases[] = {
      {"Audio/noise.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"},
      {"Audio/noise.mp3", std::string(300, '\x55')},
      {"Audio/empty.ogg", ""},
      {"Audio/bad.mp3.clip", "{\"length\": "},
      {"Audio/negative.mp3.clip", R"({"length": -1})"},
      {"Audio/text.mp3.clip", R"({"length": "2.4"})"},
      {"Audio/missing.mp3.clip", R"({"duration": 2.4})"},
  };
  for (const auto& [address, bytes] : cases) {
    SCOPED_TRACE(address);
    // Created anew for each case, so a message from an earlier address cannot satisfy the checks.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(address, Bytes(bytes)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed to load")) << log.Joined();
    EXPECT_TRUE(log.Contains(AudioClip::NameFromAddress(address))) << log.Joined();
  }
}

TEST(AudioClip, TruncatedWavKeepsWhatWasThere) {
  std::vector<uint8_t> bytes = testing::EncodeSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0, 8000, 1);
  // Keeps 44 + 16000 bytes. The header was written for two seconds, but the 8000 samples left at
  // 8000 Hz last one, so the expected length follows the data present.
  bytes.resize(44 + 8000 * 2);  // header plus one second of 16-bit samples
  auto clip = AudioClip::Decode("cut", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 1.0, kFrame);
}

}  // namespace
}  // namespace engine::audio
