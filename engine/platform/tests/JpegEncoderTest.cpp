/*
 * Checks the JPEG encoder by decoding its output with libjpeg-turbo and comparing pixels within a
 * tolerance, since the format is lossy. The tests cover the effect of quality, both row orders,
 * and the refusal of a null buffer or a size that is not positive. All buffers are RGBA, four
 * bytes per pixel, with tightly packed rows.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/JpegEncoder.h"

namespace engine::platform {
namespace {

// Red runs from 0 to 255 along x and green along y: with w = 64, x = 63 gives 63 * 255 / 63 = 255.
// Both sides must be at least 2, or w - 1 or h - 1 makes the division one by zero.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 128;
      p[3] = 255;
    }
  return px;
}

TEST(JpegEncoder, EncodesPixelsThatDecodeBackAtTheQualityAsked) {
  const int w = 64, h = 48;
  const auto pixels = Gradient(w, h);
  const auto fine = JpegEncoder::Encode(pixels.data(), w, h, 95);
  const auto coarse = JpegEncoder::Encode(pixels.data(), w, h, 5);
  ASSERT_GT(fine.size(), 4u);
  EXPECT_EQ(fine[0], 0xFF);
  EXPECT_EQ(fine[1], 0xD8);
  EXPECT_LT(coarse.size(), fine.size());

  tjhandle tj = tjInitDecompress();
  int dw = 0, dh = 0, sub = 0, space = 0;
  ASSERT_EQ(tjDecompressHeader3(tj, fine.data(), fine.size(), &dw, &dh, &sub, &space), 0);
  EXPECT_EQ(dw, w);
  EXPECT_EQ(dh, h);
  std::vector<uint8_t> back(static_cast<size_t>(w * h * 4));
  ASSERT_EQ(tjDecompress2(tj, fine.data(), fine.size(), back.data(), w, w * 4, h, TJPF_RGBA, 0), 0);
  tjDestroy(tj);
  long error = 0;
  // Alpha is skipped because JPEG does not store it; the limit is a mean error below 4 levels over
  // 64 * 48 * 3 = 9216 samples.
  for (size_t i = 0; i < back.size(); ++i)
    if (i % 4 != 3) error += std::abs(int(back[i]) - int(pixels[i]));
  EXPECT_LT(double(error) / (w * h * 3), 4.0);
}

// Rows kept from the bottom up (as textures keep them) come out the right way up.
TEST(JpegEncoder, BottomUpRowsAreEncodedTheRightWayUp) {
  const int w = 16, h = 16;
  // Everything starts white; clearing red and green in the first half leaves it blue, so red alone
  // tells the halves apart.
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h / 2; ++y)  // the first rows in memory: blue
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = 0;
      p[1] = 0;
    }
  struct Case {
    RowOrder rows;
    bool blueAtTop;
  };
  for (const Case& c : {Case{RowOrder::TopDown, true}, Case{RowOrder::BottomUp, false}}) {
    const auto jpeg = JpegEncoder::Encode(px.data(), w, h, 90, c.rows);
    ASSERT_FALSE(jpeg.empty());
    tjhandle tj = tjInitDecompress();
    std::vector<uint8_t> back(static_cast<size_t>(w * h * 4));
    ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), back.data(), w, w * 4, h, TJPF_RGBA, 0), 0);
    tjDestroy(tj);
    // Rows 1 and 14 lie well away from the colour edge at row 8, where compression blurs; the
    // threshold of 64 leaves room for loss around red 0.
    const uint8_t topRed = back[static_cast<size_t>((1 * w + 8) * 4)];
    const uint8_t bottomRed = back[static_cast<size_t>(((h - 2) * w + 8) * 4)];
    EXPECT_EQ(topRed < 64, c.blueAtTop) << int(topRed);
    EXPECT_EQ(bottomRed < 64, !c.blueAtTop) << int(bottomRed);
  }
}

TEST(JpegEncoder, RefusesUnusableInputWithALogLine) {
  LogCapture log;
  const auto pixels = Gradient(4, 4);
  EXPECT_TRUE(JpegEncoder::Encode(nullptr, 4, 4, 80).empty());
  EXPECT_TRUE(JpegEncoder::Encode(pixels.data(), 0, 4, 80).empty());
  EXPECT_TRUE(JpegEncoder::Encode(pixels.data(), 4, -1, 80).empty());
  EXPECT_EQ(log.Count("JPEG encoding refused"), 3u);
  EXPECT_FALSE(JpegEncoder::Encode(pixels.data(), 4, 4, 1000).empty()) << "quality is clamped";
}

}  // namespace
}  // namespace engine::platform
