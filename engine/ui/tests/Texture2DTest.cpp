/*
 * Pins down how a texture keeps its pixels through PNG bytes, single pixel access, UV lookups and
 * whole data blocks. One small pattern feeds the round trip, the RGBA case and the damaged inputs.
 * Row 0 of a texture is its bottom row while a PNG starts at the top, so one test writes its PNG
 * with libpng directly: an encoder and decoder flipped alike would still pass the round trip.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {
namespace {

// Red tells the column and green the row, so swapped or flipped pixels show up. Alpha runs from 60
// to 181 (60 * 3 + 1 at x 2, y 1), clear of 0 and 255, so a lost alpha shows too.
Texture2D Pattern() {
  Texture2D texture(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      texture.SetPixel32(x, y,
                         {uint8_t(x * 80), uint8_t(y * 200), uint8_t(10 + x + y), uint8_t(60 * (x + 1) + y)});
    }
  }
  return texture;
}

TEST(Texture2D, PngRoundTripKeepsEveryPixel) {
  const Texture2D original = Pattern();
  const auto png = original.EncodeToPng();
  ASSERT_FALSE(png.empty());
  const auto decoded = Texture2D::DecodePng(png, "pattern");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->pixels(), original.pixels());
}

// IHDR: bit depth at byte 24, colour type at byte 25 (2 RGB, 6 RGBA).
struct PngHeader {
  int bitDepth;
  int colourType;
};
// Fewer than 26 bytes hold no colour type; -1 is a value no byte can take, so the comparisons fail
// without a read past the end.
PngHeader HeaderOf(const std::vector<uint8_t>& png) {
  if (png.size() < 26) return {-1, -1};
  return {png[24], png[25]};
}

TEST(Texture2D, Rgb24TexturesStayOpaqueAndEncodeWithoutAlpha) {
  Texture2D rgb(3, 2, TextureFormat::RGB24, {1, 2, 3, 0});
  EXPECT_EQ(rgb.format(), TextureFormat::RGB24);
  EXPECT_EQ(rgb.GetPixel32(2, 1), (Color32{1, 2, 3, 255})) << "the fill's alpha does not count";
  rgb.SetPixel32(1, 1, {10, 20, 30, 40});
  rgb.SetPixel(0, 0, Color(1, 0, 0, 0));
  EXPECT_EQ(rgb.GetPixel32(1, 1), (Color32{10, 20, 30, 255}));
  EXPECT_EQ(rgb.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));

  struct Case {
    const char* what;
    Texture2D texture;
    int colourType;
  };
  const Case cases[] = {{"RGB24", rgb, 2}, {"RGBA32", Pattern(), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto png = c.texture.EncodeToPng();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(HeaderOf(png).bitDepth, 8);
    EXPECT_EQ(HeaderOf(png).colourType, c.colourType);
    const auto decoded = Texture2D::DecodePng(png, c.what);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), c.texture.pixels()) << "every pixel survives the round trip";
  }
}

TEST(Texture2D, TopRowOfThePngIsTheTopOfTheTexture) {
  // A 1x2 PNG written top row first: red on top, blue below.
  const uint8_t rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> png(1024);
  // Goes in as the room in the buffer and comes back as the bytes written, to which the vector is
  // then cut. The row stride of 0 means tightly packed rows.
  png_alloc_size_t size = png.size();
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rows, 0, nullptr));
  png.resize(size);

  const auto texture = Texture2D::DecodePng(png);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(texture->GetPixel(0, 1), Color::Red());
}

TEST(Texture2D, DamagedPngGivesNoTextureAndALogLine) {
  const auto good = Pattern().EncodeToPng();
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // Header intact, image data damaged: the failure comes while decoding the pixels.
  std::vector<uint8_t> corrupted = good;
  const std::string_view idat = "IDAT";
  // Found by search, as its offset depends on the chunks before it. The six bytes after the type
  // begin the compressed data, and XOR with a nonzero value changes each one.
  const auto at = std::search(corrupted.begin(), corrupted.end(), idat.begin(), idat.end());
  ASSERT_NE(at, corrupted.end());
  for (auto it = at + 4; it < at + 10; ++it) *it ^= 0x5A;
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"truncated", truncated}, {"corrupted", corrupted}, {"not a png", notPng}, {"empty", {}}};
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Texture2D::DecodePng(c.bytes, c.name)) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("cannot decode PNG '") + c.name)) << log.Joined();
  }
}

TEST(Texture2D, PixelAccessClampsReadsAndIgnoresOutsideWrites) {
  Texture2D texture(2, 2, {1, 2, 3, 4});
  texture.SetPixel(1, 1, Color(1, 1, 1, 0.5f));
  // Outside the 2x2 area, so dropped. Clamped like a read it would land on (1, 0), whose alpha is
  // checked below to be still 4.
  texture.SetPixel32(5, 0, {9, 9, 9, 9});
  EXPECT_EQ(texture.GetPixel32(7, 9), (Color32{255, 255, 255, 128}));
  EXPECT_EQ(texture.GetPixel32(-3, 0), (Color32{1, 2, 3, 4}));

  // The UV picks the pixel under it: 0.75 * 2 = 1.5 gives index 1, 0.25 gives 0. At 1.0 the index
  // 2 is held at 1, and (2, -1) is held at pixel (1, 0).
  EXPECT_FLOAT_EQ(texture.AlphaAtUV({0.75f, 0.75f}), 128 / 255.0f);
  EXPECT_FLOAT_EQ(texture.AlphaAtUV({0.25f, 0.75f}), 4 / 255.0f);
  EXPECT_FLOAT_EQ(texture.AlphaAtUV({1.0f, 1.0f}), 128 / 255.0f);
  EXPECT_FLOAT_EQ(texture.AlphaAtUV({2.0f, -1.0f}), 4 / 255.0f);
  EXPECT_FLOAT_EQ(Texture2D().AlphaAtUV({0.5f, 0.5f}), 0.0f);
}

// Whole pixel data comes in copied from a view or taken over from a vector; bytes that do not fit the
// sizes leave the texture as it was (and a refused vector keeps its bytes).
TEST(Texture2D, SetPixelDataReplacesOnlyWhatFitsItsSizes) {
  for (const bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken over" : "copied");
    Texture2D texture(1, 1, {7, 7, 7, 7});
    const auto set = [&](int w, int h, std::vector<uint8_t>& bytes) {
      // The move is only a cast: bytes leave the vector when the texture takes them, so a refused
      // vector can still be checked for its 12 bytes.
      return take ? texture.SetPixelData(w, h, std::move(bytes)) : texture.SetPixelData(w, h, std::span<const uint8_t>(bytes));
    };
    std::vector<uint8_t> wrong(12, 1);
    EXPECT_FALSE(set(2, 2, wrong));
    EXPECT_EQ(wrong.size(), 12u);
    std::vector<uint8_t> huge;
    // Height 0 needs no bytes, so the empty vector has a fitting length and the refusal has to
    // come from the sides themselves.
    EXPECT_FALSE(set(Texture2D::kMaxSide + 1, 0, huge));
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{7, 7, 7, 7}));

    std::vector<uint8_t> two{1, 2, 3, 4, 5, 6, 7, 8};
    const uint64_t before = texture.revision();
    EXPECT_TRUE(set(2, 1, two));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 1);
    EXPECT_EQ(texture.GetPixel32(1, 0), (Color32{5, 6, 7, 8}));
    EXPECT_GT(texture.revision(), before);
  }
}

}  // namespace
}  // namespace engine::ui
