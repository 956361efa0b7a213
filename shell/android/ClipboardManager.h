#pragma once
// The system clipboard for the sign-in keyboard's paste.
#include <optional>
#include <string>

namespace orvo::shell {

class ClipboardManager {
 public:
  // None when the clipboard is empty.
  static std::optional<std::string> GetClipboardText();
  // The first run of exactly six digits standing as a word of its own in the clipboard text (no letter,
  // digit or underscore right before or after it); empty when there is none.
  static std::string ExtractVerificationCode();
  static std::string ExtractVerificationCode(const std::string& text);
};

}  // namespace orvo::shell
