/*
 * Cuts a text into words and returns the first that is a six-digit code; the clipboard variant
 * fetches the text first and treats an empty clipboard as no code.
 */
#include "shell/android/ClipboardManager.h"

#include "engine/platform/Platform.h"

namespace orvo::shell {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of UTF-8 Chinese text fail every range, so a code right beside such characters is still
// its own word.
bool IsWordChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
}  // namespace

std::optional<std::string> ClipboardManager::GetClipboardText() {
  std::string text = engine::platform::Platform::ClipboardText();
  if (text.empty()) return std::nullopt;
  return text;
}

std::string ClipboardManager::ExtractVerificationCode() {
  auto text = GetClipboardText();
  return text ? ExtractVerificationCode(*text) : std::string();
}

std::string ClipboardManager::ExtractVerificationCode(const std::string& text) {
  constexpr size_t kLength = 6;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    // One word: a run of word characters; it counts only when it is six digits.
    size_t end = i;
    bool allDigits = true;
    for (; end < text.size() && IsWordChar(text[end]); ++end)
      if (!IsDigit(text[end])) allDigits = false;
    // In "a123456 1234567 654321" the first word has a letter and the second seven digits, so
    // "654321" is returned.
    if (allDigits && end - i == kLength) return text.substr(i, kLength);
    i = end;
  }
  return "";
}

}  // namespace orvo::shell
