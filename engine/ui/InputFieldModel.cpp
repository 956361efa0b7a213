/*
 * Edits text as code points and keeps a UTF-8 copy in text_ for readers and listeners. Typed and
 * assigned characters both pass through Accepts, one at a time, against the text built so far.
 * After a change to codePoints_, the caret must lie within 0..length and SyncText must run before
 * listeners are raised, so that they see a finished state.
 */
#include "engine/ui/InputFieldModel.h"

#include <algorithm>

#include "engine/ui/Unicode.h"

namespace engine::ui {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

void InputFieldModel::Raise(const std::vector<std::function<void(const std::string&)>>& listeners,
                            const std::string& text) {
  // A listener may add or remove listeners while it runs, which would invalidate iteration over
  // the original vector.
  const auto copy = listeners;
  for (const auto& listener : copy) {
    if (listener) listener(text);
  }
}

// Judges one character against the text as it stands. With the integer text "-5", a digit at
// position 0 is refused because it would precede the minus, while at position 1 it is accepted. A
// '-' passes at position 0 when no minus leads the text yet.
bool InputFieldModel::Accepts(char32_t c, int position) const {
  if (c == U'\n')
    return multiLine_ && contentType_ != ContentType::IntegerNumber &&
           contentType_ != ContentType::DecimalNumber && contentType_ != ContentType::Alphanumeric &&
           contentType_ != ContentType::Pin;
  if (c < 0x20 || c == 0x7F) return false;
  // Nothing goes in front of a leading minus sign.
  const bool beforeMinus = position == 0 && !codePoints_.empty() && codePoints_[0] == U'-';
  switch (contentType_) {
    case ContentType::IntegerNumber:
      if (beforeMinus) return false;
      return IsDigit(c) || (c == U'-' && position == 0);
    case ContentType::DecimalNumber:
      if (beforeMinus) return false;
      if (c == U'.') return codePoints_.find(U'.') == std::u32string::npos;
      return IsDigit(c) || (c == U'-' && position == 0);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Standard:
    case ContentType::Name:
    case ContentType::EmailAddress:
    case ContentType::Password:
      return true;
  }
  return false;
}

void InputFieldModel::SyncText() { text_ = EncodeUtf8(codePoints_); }

void InputFieldModel::Changed() {
  SyncText();
  Raise(onValueChanged, text_);
}

// Moves the old text aside so that Accepts sees just what has been kept so far. As an integer,
// "1-2a3" becomes "123": the minus is no longer at position 0 and the letter is refused. The limit
// counts kept characters, not source ones.
void InputFieldModel::Refilter() {
  const std::u32string source = std::move(codePoints_);
  // A moved-from string has unspecified contents, so it must be cleared before it is refilled.
  codePoints_.clear();
  for (char32_t c : source) {
    if (c == U'\r') continue;
    if (characterLimit_ > 0 && length() >= characterLimit_) break;
    if (Accepts(c, length())) codePoints_.push_back(c);
  }
}

void InputFieldModel::SetTextWithoutNotify(std::string_view utf8) {
  codePoints_ = DecodeUtf8(utf8);
  Refilter();
  SyncText();
  caret_ = length();
}

void InputFieldModel::SetText(std::string_view utf8) {
  const std::string before = text_;
  SetTextWithoutNotify(utf8);
  // Compares after filtering, so input that filters down to the present text raises nothing.
  if (text_ != before) Raise(onValueChanged, text_);
}

void InputFieldModel::SetCaret(int index) { caret_ = std::clamp(index, 0, length()); }

void InputFieldModel::SetCharacterLimit(int limit) {
  // Negative limits become 0, which means no limit.
  characterLimit_ = std::max(0, limit);
  if (characterLimit_ > 0 && length() > characterLimit_) {
    codePoints_.resize(characterLimit_);
    caret_ = std::min(caret_, length());
    Changed();
  }
}

void InputFieldModel::SetContentType(ContentType type) {
  contentType_ = type;
  const std::string before = text_;
  Refilter();
  // The caret stays where it was unless the filtered text is now shorter, unlike SetText, which
  // moves it to the end.
  caret_ = std::min(caret_, length());
  SyncText();
  if (text_ != before) Raise(onValueChanged, text_);
}

// A refused character is skipped, but reaching the limit stops the loop. Inserting "12a3" into an
// empty Pin field with limit 3 gives "123". The caret moves along with each accepted character, so
// the next one is judged at its real position.
bool InputFieldModel::Insert(std::string_view utf8) {
  if (readOnly_) return false;
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\r') continue;
    if (characterLimit_ > 0 && length() >= characterLimit_) break;
    if (!Accepts(c, caret_)) continue;
    codePoints_.insert(codePoints_.begin() + caret_, c);
    ++caret_;
    changed = true;
  }
  if (changed) Changed();
  return changed;
}

bool InputFieldModel::Backspace() {
  if (readOnly_ || caret_ == 0) return false;
  codePoints_.erase(codePoints_.begin() + caret_ - 1);
  --caret_;
  Changed();
  return true;
}

bool InputFieldModel::Delete() {
  if (readOnly_ || caret_ >= length()) return false;
  codePoints_.erase(codePoints_.begin() + caret_);
  Changed();
  return true;
}

void InputFieldModel::Focus() { focused_ = true; }

void InputFieldModel::EndEdit() {
  if (!focused_) return;
  // Clears the focus before raising, so a listener that ends the edit again, or a later deselect,
  // does not raise onEndEdit twice.
  focused_ = false;
  Raise(onEndEdit, text_);
}

// A read-only multi-line field ends its edit on Enter. Otherwise the line feed still passes
// through Accepts, so number types refuse it.
void InputFieldModel::Submit() {
  if (multiLine_ && !readOnly_)
    Insert("\n");
  else
    EndEdit();
}

std::string InputFieldModel::DisplayText() const {
  if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
    return EncodeUtf8(std::u32string(codePoints_.size(), kMaskCharacter));
  return text_;
}

std::string InputFieldModel::DisplayText(std::string_view composition) const {
  if (composition.empty()) return DisplayText();
  std::u32string shown = DecodeUtf8(DisplayText());
  std::u32string composed = DecodeUtf8(composition);
  if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
    composed.assign(composed.size(), kMaskCharacter);
  // The caret counts code points, so the shown text is decoded before inserting. Text "ab" with
  // the caret at 1 and composition "x" shows "axb".
  const size_t at = std::min(shown.size(), static_cast<size_t>(std::max(0, caret_)));
  shown.insert(at, composed);
  return EncodeUtf8(shown);
}

}  // namespace engine::ui
