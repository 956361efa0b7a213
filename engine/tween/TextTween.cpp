#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/ui/RichText.h"
#include "engine/ui/Unicode.h"

namespace engine::tween {

namespace {

bool StartsCodePoint(unsigned char byte) { return (byte & 0xC0u) != 0x80u; }

}  // namespace

TextTween::TextTween(Setter setter, std::string end, bool richText, double duration)
    : Tween(duration), setter_(std::move(setter)), end_(std::move(end)) {
  const std::string_view text(end_);
  // Every prefix that ends on a code point is read the way the text renders it; the shortest prefix
  // showing the first n characters of the whole is where the n-th character is typed. A tag counts
  // once it is complete, so a half-written tag is never shown.
  const std::u32string visible = richText ? ui::RichText::Parse(text).text : ui::DecodeUtf8(text);
  cuts_.assign(visible.size() + 1, text.size());
  cuts_[0] = 0;
  size_t next = 1;
  for (size_t p = 1; p <= text.size() && next < cuts_.size(); ++p) {
    if (p < text.size() && !StartsCodePoint(static_cast<unsigned char>(text[p]))) continue;
    const std::u32string shown =
        richText ? ui::RichText::Parse(text.substr(0, p)).text : ui::DecodeUtf8(text.substr(0, p));
    while (next < cuts_.size() && next <= shown.size() && shown.compare(0, next, visible, 0, next) == 0) {
      cuts_[next++] = p;
    }
  }
}

std::string TextTween::Shown(int count) const {
  const int total = CharacterCount();
  if (count >= total) return end_;
  return end_.substr(0, cuts_[static_cast<size_t>(std::max(0, count))]);
}

void TextTween::Apply(float eased, int) {
  const float total = static_cast<float>(CharacterCount());
  // A hair over, so that k/n of the way shows k characters despite rounding; clamped before the cast, so
  // an ease that overshoots (or a custom one gone wrong) cannot count past the ends.
  const float typed =
      std::isfinite(eased) ? std::clamp(std::floor(eased * total + 1e-4f), 0.0f, total) : 0.0f;
  setter_(Shown(static_cast<int>(typed)));
}

}  // namespace engine::tween
