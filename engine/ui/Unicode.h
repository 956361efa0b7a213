#pragma once
// UTF-8 conversion and the character classes that text layout and text input need.
#include <string>
#include <string_view>

namespace engine::ui {

// Decodes UTF-8 into code points. A malformed or truncated sequence becomes U+FFFD, one per bad byte,
// so that indices stay stable and no input is lost silently.
std::u32string DecodeUtf8(std::string_view utf8);
// Encodes code points as UTF-8. Surrogates and values above U+10FFFF become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

// Ideographs, kana, hangul, CJK symbols and full-width forms: lines may break between any two of them.
bool IsCjk(char32_t c);
// Characters that a fixed-pitch CJK font draws one em wide: CJK, full-width forms and the curly quotes,
// ellipsis and dash used in Chinese text.
bool IsWide(char32_t c);
// Closing punctuation that must not start a line: ，。！？、；：”’）》」』】〉… and ASCII .,!?;:)]} and their
// full-width forms.
bool IsClosingPunctuation(char32_t c);
// Opening punctuation that must not end a line: “‘（《「『【〈 and full-width ( [ {.
bool IsOpeningPunctuation(char32_t c);
// Breakable white space (space, tab, ideographic space). Line feeds are handled separately.
bool IsBreakingSpace(char32_t c);

}  // namespace engine::ui
