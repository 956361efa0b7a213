/*
 * Converts between UTF-8 bytes and code points and sorts code points into the classes that line
 * breaking asks about. Decoding checks lead byte, length, continuation bytes and range in that
 * order, and encoding picks its byte count from the size of the value. Both directions put the
 * same replacement character in place of bad input instead of reporting an error. EncodeUtf8 works
 * by calling AppendUtf8 for each code point, and IsWide extends IsCjk. Nothing here keeps state
 * between calls.
 */
#include "engine/ui/Unicode.h"

namespace engine::ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each pass of the loop consumes at least one byte and adds one code point, so the byte count is
  // an upper bound for the result.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4, cp = b0 & 0x07, minimum = 0x10000;
    }
    // The length is still 0 for a stray continuation byte or a lead of 0xF8 and above. The bounds
    // test must come before the loop below, which reads utf8[i + k] unchecked.
    bool valid = length != 0 && i + length <= utf8.size();
    // Each continuation byte adds six bits: E4 BD A0 starts with 0x4, grows to 0x13D and ends as
    // 0x4F60.
    for (size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if (!IsContinuation(b))
        valid = false;
      else
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and out-of-range values are rejected like any other bad byte.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (valid) {
      out.push_back(cp);
      i += length;
    } else {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so whatever follows gets its own chance: E4 41 gives U+FFFD
      // and then 'A', and the overlong C0 80 gives two U+FFFD.
      ++i;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  // After this line the value fits in 21 bits, so the last branch can take whatever is left in
  // four bytes.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF)        // hangul jamo
         || (c >= 0x2E80 && c <= 0x2FFF)     // radicals
         || (c >= 0x3000 && c <= 0x303F)     // CJK symbols and punctuation
         || (c >= 0x3040 && c <= 0x30FF)     // kana
         || (c >= 0x3100 && c <= 0x31FF)     // bopomofo, hangul compatibility, kanbun
         || (c >= 0x3200 && c <= 0x4DBF)     // enclosed, compatibility, extension A
         || (c >= 0x4E00 && c <= 0x9FFF)     // unified ideographs
         || (c >= 0xA000 && c <= 0xA4CF)     // yi
         || (c >= 0xAC00 && c <= 0xD7AF)     // hangul syllables
         || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
         || (c >= 0xFE30 && c <= 0xFE4F)     // compatibility forms
         || (c >= 0xFF01 && c <= 0xFF60)     // full-width forms
         || (c >= 0xFFE0 && c <= 0xFFE6)     // full-width signs
         || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool IsWide(char32_t c) { return IsCjk(c) || (c >= 0x2018 && c <= 0x201F) || c == 0x2014 || c == 0x2026; }

bool IsClosingPunctuation(char32_t c) {
  static constexpr std::u32string_view kClosing = U".,!?;:)]}，。！？、；：”’）》」』】〉．］｝…";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool IsOpeningPunctuation(char32_t c) {
  static constexpr std::u32string_view kOpening = U"“‘（《「『【〈［｛";
  return kOpening.find(c) != std::u32string_view::npos;
}

// U+3000 also passes IsCjk, so the result for it depends on which of the two tests a caller makes
// first.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace engine::ui
