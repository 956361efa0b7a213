/*
 * Checks glyph widths, line wrapping and the handling of missing fonts and glyphs against a real
 * CJK font. Widths are read from the face directly and through TextLayout, so shaping and layout
 * must agree. The font that Text uses is shared between tests, as is the memory of what has been
 * warned about. Tests that change the font therefore go back to the fallback metrics when they
 * finish.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

TEST(FontFace, CjkFontMeasuresAndWrapsChinese) {
  const auto path = FontFace::FindCjkFontPath();
  // This test accepts whichever CJK font is found and is skipped without one. The tests with exact
  // widths below need one particular font and fail if it is absent.
  if (!path) GTEST_SKIP() << "no CJK font installed";
  const auto face = FontFace::Load(*path);
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->HasGlyph(U'你'));

  const auto advances = face->Advances(U"你好世界", 24.0f);
  ASSERT_EQ(advances.size(), 4u);
  for (float a : advances) EXPECT_GT(a, 0.0f);
  EXPECT_GT(face->LineHeight(24.0f), 0.0f);

  TextLayoutSettings settings;
  settings.fontSize = 24.0f;
  const auto unwrapped = TextLayout::Build("小朋友们，今天我们一起去公园玩。", settings, *face);
  EXPECT_GT(unwrapped.preferredWidth(), 0.0f);
  EXPECT_EQ(unwrapped.lineCount(), 1);

  // Two lines of this width hold only 2 / 2.5 = 80 percent of the text, so at least three are
  // needed.
  settings.width = unwrapped.preferredWidth() / 2.5f;
  const auto wrapped = TextLayout::Build("小朋友们，今天我们一起去公园玩。", settings, *face);
  EXPECT_GE(wrapped.lineCount(), 3);
  for (const auto& line : wrapped.lines()) {
    // The small allowance absorbs rounding when the advances of a line are summed.
    EXPECT_LE(line.width, settings.width + 0.01f);
    EXPECT_NE(wrapped.text()[line.start], U'，');
  }
}

// The declared font (Debian fonts-wqy-microhei), read at its own units per em (2048), so that advances
// come out in font units: HarfBuzz's shaped widths, which no per-character metric reproduces.
constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kEm = 2048.0f;

TEST(FontFace, ShapedWidthsComeFromTheFontKerningAndAll) {
  const auto face = FontFace::Load(kMicroHei);
  ASSERT_TRUE(face) << "install " << FontFace::kCjkFontPackage << " (scripts/install-deps.sh)";
  struct Case {
    const char32_t* text;
    std::vector<float> advances;
    const char* why;
  };
  const Case cases[] = {
      {U"A", {1245}, "the glyph's own advance"},
      {U"V", {1163}, "the glyph's own advance"},
      {U"AV", {1122, 1163}, "the kerning pair pulls V under A by 123 units"},
      {U"To", {981, 1182}, "the kerning pair tucks o under T"},
      {U"你好", {kEm, kEm}, "a full-width ideograph advances exactly one em"},
      {U"，", {kEm}, "full-width punctuation too"},
  };
  for (const Case& c : cases) {
    // Kerning shows in the advance of the first glyph of a pair: A drops from 1245 to 1122 before
    // V, while V keeps its 1163.
    EXPECT_EQ(face->Advances(c.text, kEm), c.advances) << c.why;
  }
  TextLayoutSettings settings;
  settings.fontSize = kEm;
  // The layout must add up the shaped advances: 1122 + 1163 = 2285, where the two letters measured
  // apart would give 2408.
  EXPECT_FLOAT_EQ(TextLayout::Build("AV", settings, *face).preferredWidth(), 2285.0f) << "less than A + V";
  EXPECT_FLOAT_EQ(face->Advances(U"你", 24.0f)[0], 24.0f) << "the em at any size";
}

TEST(FontFace, AMissingFontWarnsOnceNamingThePackageAndFallsBack) {
  // The warning is given once and then held back, so one from an earlier test would leave this
  // test with none to count.
  FontFace::ResetMissingFontWarning();
  LogCapture log;
  const std::string damaged = std::string(ORVO_TEST_DATA_DIR) + "/no-such-font.ttf";
  // Three failures follow, through no path, a path without a file, and the loader itself. Together
  // they may produce only one warning.
  EXPECT_FALSE(Text::UseFontFile(std::nullopt));
  EXPECT_FALSE(Text::UseFontFile(damaged));
  EXPECT_FALSE(FontFace::LoadCjkFont(std::nullopt));
  size_t warnings = 0;
  // Only warnings are counted, so an error such as the one FontFace::Load logs for an unreadable
  // file does not disturb the total.
  for (const LogEntry& e : log.Entries()) warnings += e.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1u) << log.Joined();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, FontFace::kCjkFontPackage));
  // The fallback gives each of these letters half the font size, so 10 becomes 5 and the pair is
  // not kerned.
  EXPECT_EQ(Text::metrics().Advances(U"AV", 10.0f), (std::vector<float>{5.0f, 5.0f})) << "the fallback metric";

  EXPECT_TRUE(Text::UseFontFile(kMicroHei));
  // Widths that differ from half an em prove that the real font has replaced the fallback.
  EXPECT_NE(Text::metrics().Advances(U"AV", kEm), (std::vector<float>{kEm / 2, kEm / 2}));
  Text::UseFallbackMetrics();
  // Clears the record again, so that a later test can still see the warning for itself.
  FontFace::ResetMissingFontWarning();
}

// Private-use code points, which no shipped text has, so no other test has reported them first.
TEST(FontFace, ATextWithAGlyphTheFontLacksIsLoggedOncePerCodePoint) {
  engine::testing::TestWorld world;
  ASSERT_TRUE(Text::UseFontFile(kMicroHei)) << "install " << FontFace::kCjkFontPackage;
  auto text = [&](const std::string& name, const std::string& content) {
    SceneObject* o = world.Create(name);
    o->AddComponent<RectTransform>()->SetSizeDelta({400, 100});
    auto* t = o->AddComponent<Text>();
    t->text = content;
    // The world is never stepped here, so asking for the layout is what gets the text measured
    // before the log is read.
    return t->layout().lineCount();
  };
  auto warnings = [&](const std::string& about) {
    size_t n = 0;
    for (const LogEntry& e : world.log().Entries())
      n += e.level == LogLevel::Warning && e.text.find(about) != std::string::npos;
    return n;
  };
  text("Plain", "你好 AV");
  EXPECT_EQ(warnings("no glyph"), 0u) << world.log().Joined();
  text("Odd", "家\uE0A1\uE0A2");
  EXPECT_EQ(warnings("U+E0A1"), 1u) << world.log().Joined();
  EXPECT_EQ(warnings("U+E0A2"), 1u);
  EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "text \"家\uE0A1\uE0A2\" has U+E0A1"));
  // A second object with the same code point adds no warning, so the record is kept by code point
  // and not by text.
  text("Again", "\uE0A1");
  EXPECT_EQ(warnings("U+E0A1"), 1u) << "once per code point";
  Text::UseFallbackMetrics();
}

TEST(FontFace, UnreadableFontFileIsLoggedAndGivesNoFace) {
  LogCapture log;
  // A failed load returns an empty face instead of throwing, so a caller has to test the result
  // before using it.
  EXPECT_FALSE(FontFace::Load(std::string(ORVO_TEST_DATA_DIR) + "/no-such-font.ttf"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read font"));
}

}  // namespace
}  // namespace engine::ui
