#pragma once
// The editing model of a text input field: text, caret and the rules of what may be typed.
// Indices count code points. There is no selection: typing inserts at the caret.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class InputFieldModel {
 public:
  enum class ContentType {
    Standard,       // anything but control characters (line feeds only when multi-line)
    IntegerNumber,  // digits, with one leading '-'
    DecimalNumber,  // digits and one '.', with one leading '-'
    Alphanumeric,   // ASCII letters and digits
    Name,           // as Standard
    EmailAddress,   // as Standard
    Password,       // as Standard, shown masked
    Pin,            // digits only, shown masked
  };

  static constexpr char32_t kMaskCharacter = U'*';

  const std::string& text() const { return text_; }
  // Sets the text from code: the content type filters it, the character limit cuts it, the caret
  // moves to its end, and onValueChanged fires when it changed. Works on read-only fields too.
  void SetText(std::string_view utf8);
  void SetTextWithoutNotify(std::string_view utf8);
  int length() const { return static_cast<int>(codePoints_.size()); }

  int caret() const { return caret_; }
  void SetCaret(int index);
  void MoveCaretLeft() { SetCaret(caret_ - 1); }
  void MoveCaretRight() { SetCaret(caret_ + 1); }
  void MoveCaretToStart() { SetCaret(0); }
  void MoveCaretToEnd() { SetCaret(length()); }

  // Maximum number of code points; 0 means no limit. Lowering it cuts the text.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  // Changing the content type filters the present text.
  void SetContentType(ContentType type);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool multiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }

  // User edits. Characters the content type refuses are dropped, and typing stops at the character
  // limit. Each returns whether the text changed; onValueChanged fires once per changed call. A
  // read-only field refuses them all.
  bool Insert(std::string_view utf8);
  bool Backspace();
  bool Delete();

  // Focus: EndEdit (deselect, or Enter on a single-line field through Submit) raises onEndEdit with
  // the text, once per focus.
  bool isFocused() const { return focused_; }
  void Focus();
  void EndEdit();
  // Enter key: ends the edit of a single-line field, inserts a line feed in a multi-line one.
  void Submit();

  // The text as drawn: masked for Password and Pin.
  std::string DisplayText() const;
  // The same with an input method's text still being composed shown at the caret (masked as the
  // text is); the composition is not part of the text until the input method commits it.
  std::string DisplayText(std::string_view composition) const;

  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onEndEdit;

 private:
  // Whether `c` may go in at `position` of the current text.
  bool Accepts(char32_t c, int position) const;
  // Rebuilds the text through the rules, as if typed from empty.
  void Refilter();
  void SyncText();
  void Changed();
  static void Raise(const std::vector<std::function<void(const std::string&)>>& listeners,
                    const std::string& text);

  std::u32string codePoints_;
  std::string text_;
  int caret_ = 0;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool readOnly_ = false;
  bool multiLine_ = false;
  bool focused_ = false;
};

}  // namespace engine::ui
