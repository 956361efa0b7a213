#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

TEST(FontFace, CjkFontMeasuresAndWrapsChinese) {
  const auto path = FontFace::FindCjkFontPath();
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

  settings.width = unwrapped.preferredWidth() / 2.5f;
  const auto wrapped = TextLayout::Build("小朋友们，今天我们一起去公园玩。", settings, *face);
  EXPECT_GE(wrapped.lineCount(), 3);
  for (const auto& line : wrapped.lines()) {
    EXPECT_LE(line.width, settings.width + 0.01f);
    EXPECT_NE(wrapped.text()[line.start], U'，');
  }
}

TEST(FontFace, UnreadableFontFileIsLoggedAndGivesNoFace) {
  LogCapture log;
  EXPECT_FALSE(FontFace::Load(std::string(ORVO_TEST_DATA_DIR) + "/no-such-font.ttf"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read font"));
}

}  // namespace
}  // namespace engine::ui
