// Right-to-left layout: the rearranged lines (reversed runs, mirrored brackets, the full stop, balanced
// tags, unknown tags kept as text), the shaping through FriBidi, and SeniorText's wrapping.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "services/rtl/ArabicTextTool.h"
#include "services/rtl/SeniorText.h"

namespace ArabicTool {
namespace {

// "مرحبا" (hello) and "عالم" (world), written out, and their reversals.
const std::u16string kHello = u"\u0645\u0631\u062D\u0628\u0627";
const std::u16string kOlleh = u"\u0627\u0628\u062D\u0631\u0645";
const std::u16string kWorld = u"\u0639\u0627\u0644\u0645";
const std::u16string kDlrow = u"\u0645\u0644\u0627\u0639";

std::string Show(const std::u16string& s) { return ToUtf8(s); }

// ReverseOnly gets no line lengths here, so a line ends just where the text has a line feed.
// Letters and word order are both turned round: hello, blank, world becomes dlrow, blank, olleh,
// ready to be drawn from left to right.
TEST(ArabicReverse, LinesReadRightToLeft) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string shown;
  };
  const Case cases[] = {
      {"a full stop goes in front of the reversed word", kHello + u".", u"." + kOlleh},
      {"an exclamation mark too", kHello + u"!", u"!" + kOlleh},
      {"a closing bracket is mirrored and ends up on the left", kHello + u")", u"(" + kOlleh},
      {"brackets around a word stay around it", u"(" + kHello + u")", u"(" + kOlleh + u")"},
      {"square brackets", u"[" + kHello + u"]", u"[" + kOlleh + u"]"},
      {"an unknown tag is plain text", u"<u>" + kHello + u"</u>", u"</u>" + kOlleh + u"<u>"},
      {"words in reverse order", kHello + u" " + kWorld, kDlrow + u" " + kOlleh},
      {"Latin text before an Arabic word", u"abc " + kHello, kOlleh + u" abc"},
      {"a known tag stays around its word", u"<b>" + kHello + u"</b>", u"<b>" + kOlleh + u"</b>"},
      {"a colour tag with its value", u"<color=#ff0000>" + kHello + u"</color>.",
       u".<color=#ff0000>" + kOlleh + u"</color>"},
      {"a text without Arabic is unchanged", u"Hello (world).", u"Hello (world)."},
      {"digits after a word lead the line", kHello + u" 123.", u".123 " + kOlleh},
      {"lines of a text with line feeds", kHello + u".\n" + kWorld, u"." + kOlleh + u"\n" + kDlrow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(ArabicTextTool::ReverseOnly(c.text)), Show(c.shown));
  }
}

// The lengths count tag characters: 3 for the start tag, 5 letters and a blank make 9; 4 letters
// and 4 for the end tag make 8. Together they cover the 17 units of the text.
TEST(ArabicReverse, ABoldTagOpenOnOneLineIsClosedThereAndReopenedOnTheNext) {
  const std::u16string text = u"<b>" + kHello + u" " + kWorld + u"</b>";
  // Wrapped after the first word and its blank: "<b>مرحبا " and "عالم</b>".
  const std::u16string shown = ArabicTextTool::Reverse(text, {9, 8}, true);
  // The blank that ended the first line moves to its left edge and gets a bold pair of its own
  // instead of sharing the word's.
  EXPECT_EQ(Show(shown), Show(u"<b> </b><b>" + kOlleh + u"</b>\n<b>" + kDlrow + u"</b>"));
  EXPECT_EQ(Show(ArabicTextTool::ReverseOnly(text, "9|8")), Show(shown));
}

// PreDealTag edits the lines in place and carries open tags onward. Line one leaves b and i open,
// so the end tags for i and then b are added. Line two reopens both in their opening order, ends i
// itself, and only b is carried on to line three.
TEST(ArabicReverse, TagsAreBalancedOnEveryLine) {
  std::vector<std::u16string> lines{u"<b>one <i>two", u"three</i> four", u"five</b>"};
  ArabicTextTool::PreDealTag(lines);
  EXPECT_EQ(Show(lines[0]), "<b>one <i>two</i></b>");
  EXPECT_EQ(Show(lines[1]), "<b><i>three</i> four</b>");
  EXPECT_EQ(Show(lines[2]), "<b>five</b>");
}

// An end tag of the wrong kind closes nothing: it is placed to the left of the word, and the bold
// tag, still open, gets its end tag at the end of the line.
TEST(ArabicReverse, TagProblemsAreLoggedAndTheLayoutGoesOn) {
  engine::LogCapture log;
  EXPECT_EQ(Show(ArabicTextTool::ReverseOnly(u"<b>" + kHello + u"</i>")), Show(u"<b></i>" + kOlleh + u"</b>"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ArabicTool]The start tag <b> do not match end tag </i>.\n"));
  EXPECT_TRUE(log.Contains("[ArabicTool]There have 1 tag not match."));
  log.Clear();
  ArabicTextTool::ReverseOnly(kHello + u"</b>");
  EXPECT_TRUE(log.Contains("[ArabicTool]The end tag[</b>] do not have start tag.\n"));
}

TEST(ArabicReverse, ALineLengthBeyondTheTextUsesTheRest) {
  engine::LogCapture log;
  EXPECT_EQ(Show(ArabicTextTool::Reverse(kHello, {10}, true)), Show(kOlleh));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ArabicTool]length is big:10 text.Length:5 text total: 5"));
  EXPECT_EQ(ArabicTextTool::Reverse(u"", {3}, true), u"");
  // An empty list of lengths yields no text although there are letters, so a caller must pass at
  // least one length.
  EXPECT_EQ(ArabicTextTool::Reverse(kHello, {}, true), u"");
}

// With the last argument false the full stop stays behind the Arabic run. The two words and their
// blank form one run, so they still swap places inside it. The 11 is 5 letters, a blank, 4 letters
// and the stop.
TEST(ArabicReverse, LeftToRightKeepsTheOrderOfRuns) {
  EXPECT_EQ(Show(ArabicTextTool::Reverse(kHello + u" " + kWorld + u".", {11}, false)),
            Show(kDlrow + u" " + kOlleh + u"."));
}

// DealSpacialLine moves characters without reversing the word. Blanks after the stop move ahead of
// it too: one blank, 123, stop, two blanks becomes three blanks, stop, 123.
TEST(ArabicReverse, AFullStopAfterDigitsMovesBeforeThem) {
  struct Case {
    std::u16string text;
    std::u16string result;
  };
  const Case cases[] = {
      {kHello + u" 123.", kHello + u" .123"},
      {kHello + u" 123.  ", kHello + u"   .123"},
      {kHello + u"45.", kHello + u".45"},
      {u"abc 123.", u"abc 123."},              // no Arabic letter before the digits
      {kHello + u" 123 .", kHello + u" 123 ."},  // no digits right before the stop
      {u".", u"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(Show(ArabicTextTool::DealSpacialLine(c.text)), Show(c.result));
  }
}

// In the first call the brackets join the Arabic block and come out already mirrored, so reversing
// that block later puts a proper pair around the word again. With the last two flags false they
// stay in the neighbouring blocks as written.
TEST(ArabicBlocks, BlanksAndPunctuationJoinTheArabicRuns) {
  std::vector<std::u16string> blocks;
  ArabicTextTool::GenerateBlockList(u"x (" + kHello + u") y", blocks, false, true, true);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(Show(blocks[0]), "x ");
  EXPECT_EQ(Show(blocks[1]), Show(u")" + kHello + u"("));
  EXPECT_EQ(Show(blocks[2]), " y");
  blocks.clear();
  ArabicTextTool::GenerateBlockList(u"x (" + kHello + u") y", blocks, false, false, false);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(Show(blocks[0]), "x (");
  EXPECT_EQ(Show(blocks[1]), Show(kHello));
  EXPECT_EQ(Show(blocks[2]), ") y");
  // A blank before an Arabic word joins it.
  blocks.clear();
  ArabicTextTool::GenerateBlockList(u"x " + kHello, blocks, false, false, false);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(Show(blocks[1]), Show(u" " + kHello));
}

// The u tag is not in the table and stays inside its text, while size is recognised with its
// value. The sections joined together give the input again.
TEST(ArabicTags, OnlyTagsOfTheTableCutSections) {
  std::vector<std::u16string> sections;
  ArabicTextTool::GenerateSectionList(u"a<u>b<b>c</b><size=3>d", sections);
  std::vector<std::string> shown;
  for (const auto& s : sections) shown.push_back(Show(s));
  EXPECT_EQ(shown, (std::vector<std::string>{"a<u>b", "<b>", "c", "</b>", "<size=3>", "d"}));
  sections.clear();
  ArabicTextTool::GenerateSectionList(u"", sections);
  EXPECT_TRUE(sections.empty());
}

TEST(ArabicTags, CustomTagsAreCheckedBeforeTheyJoinTheTable) {
  engine::LogCapture log;
  EXPECT_FALSE(ArabicTextTool::AddCustomTag(u"u>", u"</u>"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ArabicTool]Wrong tag style."));
  EXPECT_FALSE(ArabicTextTool::AddCustomTag(u"<u>", u"<u>"));
  EXPECT_FALSE(ArabicTextTool::AddCustomTag(u"<q>", u"</b>"));
  EXPECT_TRUE(log.Contains("[ArabicTool]The end tag already exist."));
  EXPECT_FALSE(ArabicTextTool::AddCustomTag(u"<b>", u"</strong>"));
  EXPECT_TRUE(log.Contains("[ArabicTool]The start tag already exist."));
  // The table outlives this test, so its size is noted and the added pair is cut off again at the
  // end. Otherwise the row above that expects u to be plain text would depend on the order in
  // which tests run.
  const size_t before = ArabicTextTool::TagList().size();
  ASSERT_TRUE(ArabicTextTool::AddCustomTag(u"<u>", u"</u>"));
  EXPECT_EQ(Show(ArabicTextTool::ReverseOnly(u"<u>" + kHello + u"</u>")), Show(u"<u>" + kOlleh + u"</u>"));
  ArabicTextTool::TagList().resize(before);
}

// Convert chooses each form by how the letter joins its neighbours and keeps the written order.
// The lam and alef row shrinks from two units to one, so line lengths have to be counted on the
// shaped text, not on the given one.
TEST(ArabicShaping, ArabicRunsTakeTheirPresentationForms) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string shaped;
  };
  const Case cases[] = {
      {"a word joins its letters", kHello, u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
      {"lam and alef form their ligature", u"\u0644\u0627", u"\uFEFB"},
      {"vowel marks stay", u"\u0628\u064E", u"\uFE8F\u064E"},
      {"Western digits stay", kHello + u" 123", u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E 123"},
      {"other text stays", u"Hello (world)", u"Hello (world)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(ArabicTextTool::Convert(c.text)), Show(c.shaped));
  }
}

class SeniorTextTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::ui::Text::UseFallbackMetrics();
    text = world.CreateWith<SeniorText>("label");
  }
  SeniorText* text = nullptr;
};

TEST_F(SeniorTextTest, TextWithoutArabicIsShownUnchanged) {
  text->SetText(std::string("Hello (world)."));
  EXPECT_EQ(text->shownText(), "Hello (world).");
  EXPECT_EQ(text->GetOrignalText(), "Hello (world).");
  text->SetText(std::nullopt);
  EXPECT_EQ(text->shownText(), "");
}

TEST_F(SeniorTextTest, ArabicTextIsShapedWrappedAndRearrangedPerLine) {
  // 14-pixel letters advance 7 pixels: at 50 pixels the first word and its blank fill the first line.
  const std::string given = "<b>" + Show(kHello + u" " + kWorld) + "</b>";
  // Five letters and a blank take 6 x 7 = 42 of the 50 pixels; the next word's 28 would make 70,
  // so it wraps. The tags take no width, or the first line would already be too long at 63.
  text->SetText(given, 50, 100);
  const std::u16string shaped = ArabicTextTool::Convert(ToUtf16(given));
  // The line lengths count the tags as written: "<b>" + five letters + blank, then four letters + "</b>".
  EXPECT_EQ(text->shownText(), Show(ArabicTextTool::Reverse(shaped, {9, 8}, true)));
  const std::string shown = text->shownText();
  const size_t lf = shown.find('\n');
  // This must stop the test, because the substr calls below would start from a position that does
  // not exist.
  ASSERT_NE(lf, std::string::npos);
  EXPECT_EQ(shown.substr(lf - 4, 4), "</b>");
  EXPECT_EQ(shown.substr(lf + 1, 3), "<b>");
  EXPECT_EQ(text->GetOrignalText(), given);
  // The line feeds are already in the text, so the label itself must not wrap the rearranged lines
  // a second time.
  EXPECT_EQ(text->horizontalOverflow, engine::ui::HorizontalWrapMode::Overflow);
}

TEST_F(SeniorTextTest, WithoutASizeTheRectsSizeIsUsed) {
  const std::string given = "<b>" + Show(kHello + u" " + kWorld) + "</b>";
  text->rectTransform().SetSizeDelta({50, 100});
  text->SetText(given);
  EXPECT_EQ(text->shownText(), Show(ArabicTextTool::Reverse(ArabicTextTool::Convert(ToUtf16(given)), {9, 8}, true)));
  EXPECT_FALSE(world.log().Contains("[ArabicTool]Text rect is zero."));
}

TEST_F(SeniorTextTest, AZeroSizedRectIsLoggedAndTheTextStaysOnOneLine) {
  text->rectTransform().SetSizeDelta({0, 0});
  text->SetText(Show(kHello + u" " + kWorld));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[ArabicTool]Text rect is zero."));
  EXPECT_EQ(text->shownText().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace ArabicTool
