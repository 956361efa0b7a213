/*
 * Parses strings with markup and compares both the visible text and the list of style runs over
 * it. The small helpers build a style that differs from the default in the named fields alone, so
 * a run with a stray setting fails the comparison.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Unicode.h"

namespace engine::ui {
namespace {

TextStyle Colored(Color c) {
  TextStyle s;
  s.color = c;
  return s;
}
TextStyle Bold(bool italic = false) {
  TextStyle s;
  s.bold = true;
  s.italic = italic;
  return s;
}
TextStyle Sized(float size) {
  TextStyle s;
  s.size = size;
  return s;
}

// A run is a start, a length and a style, counted in characters of the visible text and not in
// bytes: each Chinese character above one byte long in UTF-8 still has length 1.
struct ParseCase {
  const char* input;
  const char* visible;
  std::vector<TextRun> runs;
};

TEST(RichText, ParsesTagsIntoRuns) {
  // The last two hex digits are the alpha: 80 is 128 of 255.
  const Color halfGreen(0, 1, 0, 128 / 255.0f);
  const ParseCase cases[] = {
      {"plain", "plain", {{0, 5, {}}}},
      {"<color=#FF0000>红</color>字", "红字", {{0, 1, Colored(Color::Red())}, {1, 1, {}}}},
      {"<color=#00ff0080>a</color>", "a", {{0, 1, Colored(halfGreen)}}},
      {"<color=red>a</color><color=\"blue\">b</color>",
       "ab",
       {{0, 1, Colored(Color::Red())}, {1, 1, Colored(Color::Blue())}}},
      {"<b>a<i>b</i></b>c", "abc", {{0, 1, Bold()}, {1, 1, Bold(true)}, {2, 1, {}}}},
      {"<size=30>大</size>小", "大小", {{0, 1, Sized(30)}, {1, 1, {}}}},
      {"<size=10><size=30>x</size>y</size>", "xy", {{0, 1, Sized(30)}, {1, 1, Sized(10)}}},
      {"<B>x</B>", "x", {{0, 1, Bold()}}},
      {"<b>unclosed", "unclosed", {{0, 8, Bold()}}},
      // Unknown and malformed tags, and closings with nothing open, stay as typed.
      {"<u>x</u>", "<u>x</u>", {{0, 8, {}}}},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", {{0, 24, {}}}},
      {"<color=#12345>x", "<color=#12345>x", {{0, 15, {}}}},
      {"<color=nocolour>x", "<color=nocolour>x", {{0, 17, {}}}},
      {"<size=abc>x", "<size=abc>x", {{0, 11, {}}}},
      {"<size=-4>x", "<size=-4>x", {{0, 10, {}}}},
      {"</b>x", "</b>x", {{0, 5, {}}}},
      {"a < b <b", "a < b <b", {{0, 8, {}}}},
      {"1<<b>2</b>", "1<2", {{0, 2, {}}, {2, 1, Bold()}}},
      {"", "", {}},
  };
  // Closing a tag brings back the enclosing value, as with size 30 inside size 10; a tag left open
  // lasts to the end, and empty input gives no runs.
  for (const auto& c : cases) {
    const auto result = RichText::Parse(c.input);
    EXPECT_EQ(EncodeUtf8(result.text), c.visible) << c.input;
    EXPECT_EQ(result.runs, c.runs) << c.input;
  }
}

TEST(RichText, PlainKeepsTagsAsText) {
  const auto result = RichText::Plain("<b>x</b>");
  EXPECT_EQ(result.text, U"<b>x</b>");
  ASSERT_EQ(result.runs.size(), 1u);
  EXPECT_EQ(result.runs[0].style, TextStyle{});
}

}  // namespace
}  // namespace engine::ui
