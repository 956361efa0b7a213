/*
 * Shows Arabic text by shaping it, letting the engine's layout find where the shaped text wraps,
 * and passing the line lengths to ArabicTextTool::Reverse, whose result becomes the shown text.
 * SetText filters out repeats, SetArabText chooses between the plain and the Arabic path, and
 * DoSetArabText does the layout. The two index helpers bridge a difference in counting: the layout
 * reports line starts in visible code points, while Reverse needs UTF-16 units with the tags
 * included.
 */
#include "services/rtl/SeniorText.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Unicode.h"
#include "services/rtl/ArabicTextTool.h"

namespace ArabicTool {

namespace {

// For each visible code point of a rich text, its code point index in the text as written: tags that
// the rich-text parser took out are skipped.
std::vector<size_t> VisibleToWritten(const std::u32string& written, const std::u32string& visible) {
  std::vector<size_t> map;
  map.reserve(visible.size() + 1);
  size_t r = 0;
  while (r < written.size() && map.size() < visible.size()) {
    const size_t v = map.size();
    if (written[r] == U'<') {
      const size_t gt = written.find(U'>', r);
      // A bracketed piece counts as a removed tag only if the visible text lacks the same
      // characters here; a "<...>" that the parser left in is matched like ordinary text. For
      // written "<b>ab</b>" and visible "ab", the map becomes 3, 4 and the end entry 9.
      if (gt != std::u32string::npos && visible.compare(v, gt - r + 1, written, r, gt - r + 1) != 0) {
        r = gt + 1;
        continue;
      }
    }
    if (written[r] == visible[v]) map.push_back(r);
    ++r;
  }
  while (map.size() < visible.size()) map.push_back(written.size());
  // One entry more than the visible length, so that a line starting at the very end of the text
  // still has a valid index.
  map.push_back(written.size());
  return map;
}

// UTF-16 units before each code point index.
std::vector<int> Utf16Offsets(const std::u32string& text) {
  std::vector<int> offsets(text.size() + 1, 0);
  // Code points from 0x10000 up take a surrogate pair, so a letter, an emoji and a letter give the
  // offsets 0, 1, 3, 4.
  for (size_t i = 0; i < text.size(); ++i) offsets[i + 1] = offsets[i] + (text[i] >= 0x10000 ? 2 : 1);
  return offsets;
}

}  // namespace

void SeniorText::SetText(const std::optional<std::string>& str, float width, float height) {
  const std::string value = str.value_or("");
  // Only the text is compared: the same text with another width or height is not laid out again.
  if (value == m_orgText) return;
  m_orgText = value;
  SetArabText(value, width, height);
}

void SeniorText::SetArabText(const std::string& str, float width, float height) {
  if (!ArabicTextTool::HasArabicChar(ToUtf16(str))) return SetRawText(str);
  DoSetArabText(str, width, height);
}

void SeniorText::DoSetArabText(const std::string& orgStr, float width, float height) {
  const std::u16string shaped = ArabicTextTool::Convert(ToUtf16(orgStr));
  const engine::ui::VerticalWrapMode vertical = verticalOverflow;
  horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
  verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
  // One size that is not positive is enough to replace both with the component's own rectangle;
  // the short SetText relies on this by passing 0, 0.
  if (width <= 0 || height <= 0) {
    const engine::Rect rect = rectTransform().rect();
    width = rect.width;
    height = rect.height;
    if (width == 0 && height == 0) engine::Log::Error("[ArabicTool]Text rect is zero.");
  }

  const std::string shapedUtf8 = ToUtf8(shaped);
  engine::ui::TextLayoutSettings settings;
  settings.fontSize = static_cast<float>(fontSize);
  settings.lineSpacing = lineSpacing;
  settings.width = width;
  settings.wrap = true;
  settings.richText = supportRichText;
  // Measures the shaped text, not the original, because the lengths must fit the very string that
  // Reverse cuts up.
  const auto layout = engine::ui::TextLayout::Build(shapedUtf8, settings, metrics());

  // Line starts come as visible code points; the rearranging needs UTF-16 lengths of the text as written.
  const std::u32string written = engine::ui::DecodeUtf8(shapedUtf8);
  const std::vector<size_t> toWritten = VisibleToWritten(written, layout.text());
  const std::vector<int> units = Utf16Offsets(written);
  const std::vector<int> starts = layout.LineStarts();
  std::vector<int> lengths;
  const int total = static_cast<int>(shaped.size());
  auto unitOf = [&](size_t line) {
    if (line == 0) return 0;
    const size_t visible = std::min(static_cast<size_t>(std::max(0, starts[line])), toWritten.size() - 1);
    return units[toWritten[visible]];
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    const int start = unitOf(i);
    const int next = i + 1 < starts.size() ? unitOf(i + 1) : -1;
    // The last line, or one whose successor starts earlier, takes everything up to the end. Starts
    // at units 0 and 6 in a text of 10 units give the lengths 6 and 4.
    lengths.push_back(next >= start ? next - start : total - start);
  }

  // The lines are now fixed by line feeds in the text; wrapping them again would split lines that
  // are already rearranged. The vertical mode goes back to what the caller had.
  horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  verticalOverflow = vertical;
  text = ToUtf8(ArabicTextTool::Reverse(shaped, lengths, true));
}

}  // namespace ArabicTool

ENGINE_REGISTER_TYPE(ArabicTool::SeniorText, "ArabicTool.SeniorText") { t.Base<engine::ui::Text>(); }
