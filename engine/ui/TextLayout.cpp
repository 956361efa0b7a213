/*
 * Breaks a text into lines and answers where characters and carets sit in them. Build parses the
 * markup, measures advances per stretch of equal font size, splits the text with BreakLines and
 * then stacks the lines from the top down. The ranges follow each other without gaps and there is
 * at least one, even for an empty text. The lookup methods on a built layout depend on that: they
 * index lines_ without checking that it holds anything.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Unicode.h"

namespace engine::ui {

namespace {

// Widths are sums of floats; a line that fits exactly must not wrap because of rounding.
constexpr float kWidthTolerance = 1e-3f;

// Needs i >= 1. The punctuation rules come first and win over the CJK rule, so a CJK closing mark
// stays with the character before it.
bool CanBreakBefore(const std::u32string& text, int i) {
  const char32_t previous = text[i - 1];
  const char32_t current = text[i];
  if (IsBreakingSpace(current) || IsClosingPunctuation(current) || IsOpeningPunctuation(previous))
    return false;
  if (IsBreakingSpace(previous)) return true;
  return IsCjk(current) || IsCjk(previous);
}

struct LineRange {
  int start;
  int end;
};

// Greedy: each line takes characters until one would pass the width, then ends at the last allowed
// break. With advances of 10 and a width of 25, "ab cd" passes the limit at 'c', where lastBreak
// is 3, giving the ranges 0..3 and 3..5.
std::vector<LineRange> BreakLines(const std::u32string& text, const std::vector<float>& advances, bool wrap,
                                  float width) {
  std::vector<LineRange> ranges;
  const int count = static_cast<int>(text.size());
  int lineStart = 0;
  while (true) {
    float x = 0.0f;
    int lastBreak = -1;
    int end = count;
    bool lineFeed = false;
    for (int i = lineStart; i < count; ++i) {
      const char32_t c = text[i];
      if (c == U'\n') {
        end = i + 1;
        lineFeed = true;
        break;
      }
      if (i > lineStart && CanBreakBefore(text, i)) lastBreak = i;
      // The first character of a line is accepted whatever its width, so every pass moves forward
      // and the loop ends. Spaces never trigger a wrap; they hang past the edge.
      if (wrap && i > lineStart && !IsBreakingSpace(c) && x + advances[i] > width + kWidthTolerance) {
        if (lastBreak > lineStart) {
          end = lastBreak;
        } else {
          // A word wider than the line: break inside it, but keep a closing mark with its letter.
          end = (IsClosingPunctuation(c) && i - 1 > lineStart) ? i - 1 : i;
        }
        break;
      }
      x += advances[i];
    }
    ranges.push_back({lineStart, end});
    // "a\n" yields 0..2 and then the empty range 2..2. An empty text yields just 0..0.
    if (end >= count) {
      // A final line feed opens an empty last line, where the caret goes after it.
      if (lineFeed) ranges.push_back({count, count});
      return ranges;
    }
    lineStart = end;
  }
}

}  // namespace

TextLayout TextLayout::Build(std::string_view utf8, const TextLayoutSettings& settings,
                             const FontMetrics& metrics) {
  TextLayout layout;
  RichTextResult parsed = settings.richText ? RichText::Parse(utf8) : RichText::Plain(utf8);
  layout.text_ = std::move(parsed.text);
  layout.runs_ = std::move(parsed.runs);
  const std::u32string& text = layout.text_;
  const int count = static_cast<int>(text.size());

  std::vector<float> sizes(count, settings.fontSize);
  for (const TextRun& run : layout.runs_) {
    if (run.style.size) std::fill_n(sizes.begin() + run.start, run.length, *run.style.size);
  }

  // Shape each stretch of one font size as a whole so the shaper sees neighbouring characters.
  layout.advances_.assign(count, 0.0f);
  for (int start = 0; start < count;) {
    int end = start + 1;
    while (end < count && sizes[end] == sizes[start]) ++end;
    const auto part = metrics.Advances(std::u32string_view(text).substr(start, end - start), sizes[start]);
    // If the metric returns fewer advances than characters, the rest keep an advance of 0.
    for (int i = start; i < end && i - start < static_cast<int>(part.size()); ++i)
      layout.advances_[i] = part[i - start];
    start = end;
  }

  const bool wrap = settings.wrap && settings.width > 0.0f;
  const auto ranges = BreakLines(text, layout.advances_, wrap, settings.width);

  layout.x_.assign(count, 0.0f);
  float top = 0.0f;
  for (const LineRange& range : ranges) {
    TextLine line;
    line.start = range.start;
    line.end = range.end;
    line.top = top;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    float x = 0.0f;
    float visibleWidth = 0.0f;
    for (int i = range.start; i < range.end; ++i) {
      layout.x_[i] = x;
      x += layout.advances_[i];
      // x keeps growing over trailing spaces, but the visible width stops at the last character
      // that is neither a space nor a line feed.
      if (!IsBreakingSpace(text[i]) && text[i] != U'\n') visibleWidth = x;
      lineHeight = std::max(lineHeight, metrics.LineHeight(sizes[i]));
      ascent = std::max(ascent, metrics.Ascent(sizes[i]));
    }
    // An empty line has no characters to take a height from, so it uses the base font size.
    if (range.start == range.end) {
      lineHeight = metrics.LineHeight(settings.fontSize);
      ascent = metrics.Ascent(settings.fontSize);
    }
    // Spacing stretches the height but not the ascent, so the extra room falls below the baseline.
    line.height = lineHeight * settings.lineSpacing;
    line.ascent = ascent;
    line.width = visibleWidth;
    top += line.height;
    layout.preferredWidth_ = std::max(layout.preferredWidth_, visibleWidth);
    layout.lines_.push_back(line);
  }
  layout.preferredHeight_ = top;
  return layout;
}

std::vector<int> TextLayout::LineStarts() const {
  std::vector<int> starts;
  starts.reserve(lines_.size());
  for (const TextLine& line : lines_) starts.push_back(line.start);
  return starts;
}

int TextLayout::LineOfCharacter(int index) const {
  index = std::clamp(index, 0, characterCount());
  const auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                                   [](int value, const TextLine& line) { return value < line.start; });
  return std::max(0, static_cast<int>(it - lines_.begin()) - 1);
}

Rect TextLayout::CharacterRect(int index) const {
  if (index < 0 || index >= characterCount()) return {};
  const TextLine& line = lines_[LineOfCharacter(index)];
  return {x_[index], line.top, advances_[index], line.height};
}

Vec2 TextLayout::CaretPosition(int index) const {
  index = std::clamp(index, 0, characterCount());
  const TextLine& line = lines_[LineOfCharacter(index)];
  if (index < line.end) return {x_[index], line.top};
  // Only the end of the text lies past its line's last character.
  const float x = line.end > line.start ? x_[line.end - 1] + advances_[line.end - 1] : 0.0f;
  return {x, line.top};
}

float TextLayout::CaretHeight(int index) const { return lines_[LineOfCharacter(index)].height; }

int TextLayout::CaretIndexAt(Vec2 point) const {
  int lineIndex = 0;
  while (lineIndex + 1 < lineCount() && point.y >= lines_[lineIndex + 1].top) ++lineIndex;
  const TextLine& line = lines_[lineIndex];
  const bool last = lineIndex + 1 == lineCount();
  // Caret index line.end belongs to the next line, where CaretPosition would draw it. On every
  // line but the last, the caret therefore stops before the final character.
  const int lastCaret = last ? line.end : std::max(line.start, line.end - 1);
  for (int i = line.start; i < lastCaret; ++i) {
    if (text_[i] == U'\n') return i;
    // The middle of a character decides the side: with x = 20 and an advance of 10, a tap at 24
    // lands before it and one at 26 moves on.
    if (point.x < x_[i] + advances_[i] * 0.5f) return i;
  }
  return lastCaret;
}

}  // namespace engine::ui
