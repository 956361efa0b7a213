// Videos made from pictures: frames painted from RGBA come back from the decoder in their colours, with
// the sound the caller samples, and the open and the end of a decoded file are logged.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/testing/TempDir.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoEncoder.h"

namespace engine::video {
namespace {

int Distance(ui::Color32 a, ui::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Four colour quarters, top-down: red, green over blue, white; the second half of the clip is dimmed.
TEST(VideoEncoder, FramesPaintedFromRgbaDecodeToTheirColoursWithTheSoundSampled) {
  constexpr int kW = 64, kH = 48;
  const ui::Color32 quarters[4] = {
      {220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 220, 255}, {250, 250, 250, 255}};
  std::vector<uint8_t> rgba(kW * kH * 4);
  auto paint = [&](int index, YuvPlanes& planes) {
    const float k = index < 6 ? 1.0f : 0.5f;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const ui::Color32 c = quarters[(y < kH / 2 ? 0 : 2) + (x < kW / 2 ? 0 : 1)];
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = static_cast<uint8_t>(c.r * k);
        p[1] = static_cast<uint8_t>(c.g * k);
        p[2] = static_cast<uint8_t>(c.b * k);
        p[3] = 255;
      }
    RgbaToYuv(rgba.data(), planes);
  };
  auto sound = [](int64_t sample, float& left, float& right) {
    left = 0.5f * static_cast<float>(
                      std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(sample) / 48000.0));
    right = -left;
  };
  VideoEncoding encoding;
  encoding.width = kW;
  encoding.height = kH;
  encoding.audioEncoder = "aac";
  engine::testing::TempDir dir;
  const std::string path = (dir.path() / "card.mp4").string();
  std::string why;
  if (!EncodeVideo(encoding, path, paint, sound, &why)) GTEST_SKIP() << why;

  auto decoder = VideoDecoder::OpenFile(path, &why);
  ASSERT_NE(decoder, nullptr) << why;
  EXPECT_EQ(decoder->width(), kW);
  EXPECT_EQ(decoder->height(), kH);
  EXPECT_NEAR(decoder->duration(), 1.0, 0.1);
  ui::Texture2D frame;
  for (auto [time, k] : {std::pair{0.2, 1.0f}, {0.8, 0.5f}}) {
    ASSERT_TRUE(decoder->ShowFrameAt(time, frame, &why)) << why;
    // Texture rows run bottom-up: the top-left quarter is at the top rows' left.
    const std::pair<int, int> centres[4] = {
        {kW / 4, kH * 3 / 4}, {kW * 3 / 4, kH * 3 / 4}, {kW / 4, kH / 4}, {kW * 3 / 4, kH / 4}};
    for (int q = 0; q < 4; ++q) {
      const ui::Color32 want{static_cast<uint8_t>(quarters[q].r * k), static_cast<uint8_t>(quarters[q].g * k),
                             static_cast<uint8_t>(quarters[q].b * k), 255};
      const ui::Color32 got = frame.GetPixel32(centres[q].first, centres[q].second);
      EXPECT_LT(Distance(got, want), 45) << "quarter " << q << " at " << time << ": " << int(got.r) << ","
                                         << int(got.g) << "," << int(got.b);
    }
  }
  auto clip = VideoDecoder::DecodeSoundFile(path, &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_NEAR(clip->length(), 1.0, 0.1);
}

// What a decoded file plays is in the log: its size, length and sound when it opens, the frames it
// decoded once its end is shown (once, however often the end is shown).
TEST(VideoEncoder, ADecodedFileLogsWhatItOpensAndWhenItsEndIsShown) {
  engine::testing::TestWorld world;
  VideoEncoding encoding;
  encoding.audioEncoder = "aac";
  engine::testing::TempDir dir;
  const std::string path = (dir.path() / "card.mp4").string();
  std::string why;
  auto grey = [](int, YuvPlanes& planes) {
    for (int p = 0; p < 3; ++p)
      for (int y = 0; y < (p ? planes.height / 2 : planes.height); ++y)
        for (int x = 0; x < (p ? planes.width / 2 : planes.width); ++x)
          planes.data[p][y * planes.stride[p] + x] = 128;
  };
  auto silence = [](int64_t, float& left, float& right) { left = right = 0.0f; };
  if (!EncodeVideo(encoding, path, grey, silence, &why)) GTEST_SKIP() << why;
  DecodingVideoBackend backend;
  const VideoOpenResult opened = backend.Open(nullptr, "file://" + path);
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_TRUE(world.log().Contains(LogLevel::Info, "[video] 'file://" + path + "' decodes 64 x 48, "))
      << world.log().Joined();
  EXPECT_TRUE(world.log().Contains(LogLevel::Info, " s, with sound of 2 channels at 48000 Hz"))
      << world.log().Joined();
  backend.Present(0.5, "");
  EXPECT_FALSE(world.log().Contains("shown to its end"));
  backend.Present(opened.length, "");
  backend.Present(opened.length, "");
  EXPECT_EQ(world.log().Count("[video] 'file://" + path + "' shown to its end, 12 frames decoded"), 1u)
      << world.log().Joined();
}

}  // namespace
}  // namespace engine::video
