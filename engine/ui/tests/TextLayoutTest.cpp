#include <gtest/gtest.h>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

// Fallback metric at 20 px: CJK 20 px, Latin 10 px, lines 24 px high. A width of 100 holds five CJK
// characters or ten Latin ones.
constexpr float kFontSize = 20.0f;

TextLayout Layout(std::string_view text, float width, float lineSpacing = 1.0f) {
  TextLayoutSettings settings;
  settings.fontSize = kFontSize;
  settings.width = width;
  settings.lineSpacing = lineSpacing;
  static const FallbackFontMetrics metrics;
  return TextLayout::Build(text, settings, metrics);
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<int> lineStarts;
};

TEST(TextLayout, WrapsAtTheExpectedIndices) {
  const WrapCase cases[] = {
      // 小朋友们，|今天我们一|起去公园|玩。 : the full stop takes 玩 down with it.
      {"chinese sentence", "小朋友们，今天我们一起去公园玩。", 100, {0, 5, 10, 14}},
      // Breaks after spaces; the space at index 30 hangs past the width.
      {"english sentence", "The quick brown fox jumps over the lazy dog.", 100, {0, 10, 20, 31, 40}},
      {"closing mark never starts a line", "他说：“你好”", 60, {0, 3, 5}},
      {"opening mark never ends a line", "他说：“你好”", 80, {0, 3}},
      {"ascii full stop after chinese", "一二三四五.", 100, {0, 4}},
      {"over-long word breaks inside", "Supercalifragilistic", 100, {0, 10}},
      {"over-long word keeps its full stop", "abcdefghij.", 100, {0, 9}},
      {"latin next to chinese may break", "我爱Apple和Pear", 60, {0, 2, 7}},
      {"line feeds always break", "一\n\n二", 100, {0, 2, 3}},
      {"final line feed opens an empty line", "ab\n", 100, {0, 3}},
      {"no wrap without width", "The quick brown fox", 0, {0}},
      {"empty text has one line", "", 100, {0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Layout(c.text, c.width).LineStarts(), c.lineStarts) << c.name;
  }
}

TEST(TextLayout, LinesNeverExceedTheWidthExceptSingleCharacters) {
  const auto layout =
      Layout("The quick brown fox jumps over the lazy dog. 小朋友们，今天我们一起去公园玩。", 100);
  ASSERT_GT(layout.lineCount(), 3);
  for (const auto& line : layout.lines()) EXPECT_LE(line.width, 100.0f) << "line at " << line.start;
  EXPECT_FLOAT_EQ(layout.lines()[0].width, 90.0f);  // "The quick " without its trailing space
}

TEST(TextLayout, MeasuresPreferredSizeAndLineSpacing) {
  const auto unwrapped = Layout("ab你好", 0);
  EXPECT_FLOAT_EQ(unwrapped.preferredWidth(), 60.0f);
  EXPECT_FLOAT_EQ(unwrapped.preferredHeight(), 24.0f);

  const auto spaced = Layout("一二三四五六", 60, 1.5f);
  ASSERT_EQ(spaced.lineCount(), 2);
  EXPECT_FLOAT_EQ(spaced.preferredWidth(), 60.0f);
  EXPECT_FLOAT_EQ(spaced.preferredHeight(), 2 * 24.0f * 1.5f);
  EXPECT_FLOAT_EQ(spaced.lines()[1].top, 36.0f);
}

TEST(TextLayout, CharacterGeometryFollowsRichTextSizes) {
  // "a字b" with the CJK character at 40 px: the line grows to 48 px.
  const auto layout = Layout("a<size=40>字</size>b", 0);
  ASSERT_EQ(layout.text(), U"a字b");
  EXPECT_EQ(layout.CharacterRect(0), Rect(0, 0, 10, 48));
  EXPECT_EQ(layout.CharacterRect(1), Rect(10, 0, 40, 48));
  EXPECT_EQ(layout.CharacterRect(2), Rect(50, 0, 10, 48));
  EXPECT_FLOAT_EQ(layout.preferredWidth(), 60.0f);
  EXPECT_FLOAT_EQ(layout.preferredHeight(), 48.0f);
}

TEST(TextLayout, RichTextTagsDoNotTakeSpaceOrIndices) {
  EXPECT_EQ(Layout("<b>你好</b><color=red>世界</color>", 40).LineStarts(), (std::vector<int>{0, 2}));
  // Rich text off: tags are ordinary characters.
  TextLayoutSettings settings;
  settings.fontSize = kFontSize;
  settings.richText = false;
  const auto plain = TextLayout::Build("<b>x</b>", settings, FallbackFontMetrics());
  EXPECT_EQ(plain.characterCount(), 8);
}

TEST(TextLayout, CaretPositionsAndHitTesting) {
  const auto layout = Layout("ab\ncd", 0);
  EXPECT_EQ(layout.CaretPosition(0), Vec2(0, 0));
  EXPECT_EQ(layout.CaretPosition(2), Vec2(20, 0));   // before the line feed
  EXPECT_EQ(layout.CaretPosition(3), Vec2(0, 24));   // start of the second line
  EXPECT_EQ(layout.CaretPosition(5), Vec2(20, 24));  // end of the text
  EXPECT_FLOAT_EQ(layout.CaretHeight(5), 24.0f);

  EXPECT_EQ(layout.CaretIndexAt({4, 5}), 0);
  EXPECT_EQ(layout.CaretIndexAt({6, 5}), 1);
  EXPECT_EQ(layout.CaretIndexAt({300, 5}), 2);  // right of the first line: before its line feed
  EXPECT_EQ(layout.CaretIndexAt({16, 30}), 5);
  EXPECT_EQ(layout.CaretIndexAt({300, 300}), 5);

  // A caret at a wrap point sits at the start of the next line.
  const auto wrapped = Layout("一二三四", 40);
  EXPECT_EQ(wrapped.CaretPosition(2), Vec2(0, 24));
  EXPECT_EQ(wrapped.LineOfCharacter(2), 1);
}

}  // namespace
}  // namespace engine::ui
