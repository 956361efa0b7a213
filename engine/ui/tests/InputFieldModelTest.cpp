/*
 * Drives the text field's editing model directly, with no canvas or pointer events, and checks
 * text, caret and notifications after each edit. Typed text goes through Insert, which may take
 * all, part or none of it depending on content type, character limit and read-only state. SetText
 * is the way in for code: it obeys the type and the limit but works on a read-only field. The
 * fixture records the notifications in order, so a test can compare the whole history.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputFieldModel.h"

namespace engine::ui {
namespace {

using ContentType = InputFieldModel::ContentType;

struct InputFixture : ::testing::Test {
  InputFieldModel field;
  std::vector<std::string> changes;
  std::vector<std::string> ends;

  // Both listeners write into members of this fixture, which live as long as the field that calls
  // them.
  void SetUp() override {
    field.onValueChanged.push_back([this](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.push_back([this](const std::string& t) { ends.push_back(t); });
  }
  using Texts = std::vector<std::string>;
};

TEST_F(InputFixture, InsertsAndDeletesAtTheCaret) {
  // SetText puts the caret behind the new text and notifies like typing does, so "helo" is the
  // first recorded change.
  field.SetText("helo");
  EXPECT_EQ(field.caret(), 4);
  field.SetCaret(3);
  EXPECT_TRUE(field.Insert("l"));
  EXPECT_EQ(field.text(), "hello");
  EXPECT_EQ(field.caret(), 4);

  field.MoveCaretToStart();
  field.Insert("你好, ");  // caret counts code points, not bytes
  EXPECT_EQ(field.text(), "你好, hello");
  EXPECT_EQ(field.caret(), 4);
  // The caret stands after the space: Backspace removes that space and steps back to 3, then
  // Delete removes the "h" behind the caret and leaves it there.
  EXPECT_TRUE(field.Backspace());
  EXPECT_TRUE(field.Delete());
  EXPECT_EQ(field.text(), "你好,ello");
  EXPECT_EQ(field.caret(), 3);

  field.MoveCaretToStart();
  EXPECT_FALSE(field.Backspace());
  field.MoveCaretToEnd();
  EXPECT_FALSE(field.Delete());
  field.SetCaret(99);
  EXPECT_EQ(field.caret(), field.length());
  // The refused edits at both ends and the caret moves add no entries.
  EXPECT_EQ(changes, (Texts{"helo", "hello", "你好, hello", "你好,hello", "你好,ello"}));
}

TEST_F(InputFixture, CharacterLimitStopsTypingAndCutsText) {
  field.SetCharacterLimit(5);
  // Text that is too long is not refused as a whole: what fits is kept. Once the field is full,
  // Insert returns false.
  field.Insert("abcdefg");
  EXPECT_EQ(field.text(), "abcde");
  EXPECT_FALSE(field.Insert("x"));
  field.SetText("一二三四五六七");
  EXPECT_EQ(field.text(), "一二三四五");
  // Lowering the limit shortens the text already there and pulls the caret back from 5 to 2.
  field.SetCharacterLimit(2);
  EXPECT_EQ(field.text(), "一二");
  EXPECT_EQ(field.caret(), 2);
  // A limit of 0 means none, so six more characters make eight.
  field.SetCharacterLimit(0);
  EXPECT_TRUE(field.Insert("三四五六七八"));
  EXPECT_EQ(field.length(), 8);
}

TEST_F(InputFixture, ContentTypesFilterTypedCharacters) {
  struct Case {
    ContentType type;
    const char* typed;
    const char* expected;
  };
  // Numbers keep a leading minus only, and a decimal keeps its first point only: "-1.2.3x-"
  // becomes "-1.23". A Pin drops the sign too, and a single-line Standard field drops the line
  // feed.
  const Case cases[] = {
      {ContentType::IntegerNumber, "-12-3a4.5", "-12345"},  {ContentType::IntegerNumber, "1-2", "12"},
      {ContentType::DecimalNumber, "-1.2.3x-", "-1.23"},    {ContentType::DecimalNumber, ".5", ".5"},
      {ContentType::Alphanumeric, "ab c_1你2Z!", "abc12Z"}, {ContentType::Pin, "-12a3", "123"},
      {ContentType::Standard, "a b你!\n", "a b你!"},        {ContentType::Name, "小明 Li", "小明 Li"},
  };
  for (const auto& c : cases) {
    InputFieldModel f;
    f.SetContentType(c.type);
    // Typed one key at a time, the way a keyboard delivers them.
    std::string_view typed = c.typed;
    for (size_t i = 0; i < typed.size();) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so n grows until the next character
      // starts. "你" is passed on as one piece of three bytes.
      size_t n = 1;
      while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
      f.Insert(typed.substr(i, n));
      i += n;
    }
    EXPECT_EQ(f.text(), c.expected) << c.typed;
  }
}

TEST_F(InputFixture, MinusSignOnlyLeadsANumber) {
  field.SetContentType(ContentType::DecimalNumber);
  field.Insert("12");
  field.MoveCaretToStart();
  EXPECT_TRUE(field.Insert("-"));
  EXPECT_EQ(field.text(), "-12");
  field.MoveCaretToStart();
  EXPECT_FALSE(field.Insert("5"));  // nothing in front of the sign
  EXPECT_FALSE(field.Insert("-"));
  EXPECT_EQ(field.text(), "-12");

  // Changing the type filters the existing text again, so the minus goes. SetText is filtered in
  // the same way below.
  field.SetContentType(ContentType::Alphanumeric);  // filters what is there
  EXPECT_EQ(field.text(), "12");
  field.SetContentType(ContentType::IntegerNumber);
  field.SetText("3.5-x7");
  EXPECT_EQ(field.text(), "357");
}

TEST_F(InputFixture, EndEditFiresOncePerFocusWithTheText) {
  field.Focus();
  field.Insert("42");
  // In a single-line field Submit ends the edit and drops the focus, so the EndEdit that follows
  // has nothing to report.
  field.Submit();
  EXPECT_EQ(ends, (Texts{"42"}));
  EXPECT_FALSE(field.isFocused());
  field.EndEdit();
  EXPECT_EQ(ends, (Texts{"42"}));

  field.SetMultiLine(true);
  field.Focus();
  field.Submit();  // Enter in a multi-line field is a line feed
  EXPECT_EQ(field.text(), "42\n");
  EXPECT_TRUE(ends.size() == 1 && field.isFocused());
  field.EndEdit();
  EXPECT_EQ(ends, (Texts{"42", "42\n"}));
}

TEST_F(InputFixture, ReadOnlyRefusesEditsButNotCode) {
  field.SetText("abc");
  // Forgets the change from the setup, so the checks see only what happens while the field is
  // read-only.
  changes.clear();
  field.SetReadOnly(true);
  EXPECT_FALSE(field.Insert("x"));
  EXPECT_FALSE(field.Backspace());
  field.MoveCaretToStart();
  EXPECT_FALSE(field.Delete());
  EXPECT_EQ(field.text(), "abc");
  EXPECT_TRUE(changes.empty());
  field.SetText("def");
  EXPECT_EQ(changes, (Texts{"def"}));
}

TEST_F(InputFixture, PasswordAndPinAreShownMasked) {
  field.SetContentType(ContentType::Password);
  field.Insert("密码1");
  EXPECT_EQ(field.text(), "密码1");
  // One star per code point, not per byte; text() still returns the real characters.
  EXPECT_EQ(field.DisplayText(), "***");
}

}  // namespace
}  // namespace engine::ui
