#pragma once
// Measures and wraps a text for a width. Coordinates are in pixels from the top-left corner of the
// text block, x to the right and y downwards; the Text widget places and aligns the block.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

struct TextLayoutSettings {
  float fontSize = 14.0f;
  // Multiplies the height of every line.
  float lineSpacing = 1.0f;
  // Wrap width in pixels; wrapping is off when `wrap` is false or the width is not positive.
  float width = 0.0f;
  bool wrap = true;
  bool richText = true;
};

struct TextLine {
  int start = 0;        // first code point of the line
  int end = 0;          // one past the last code point, line feed included
  float top = 0.0f;     // y of the line's top edge
  float height = 0.0f;  // line height of its largest font size, times line spacing
  float ascent = 0.0f;  // from top to baseline
  float width = 0.0f;   // visible width, trailing spaces excluded
};

class TextLayout {
 public:
  // Wrapping: lines break after spaces between Latin words, anywhere between CJK characters (and
  // between a CJK character and Latin text), and at every "\n". Closing punctuation (，。！？、；：”） 》
  // and ASCII .,!?;:) never starts a wrapped line and opening punctuation never ends one: the character
  // before it moves down with it. A word wider than the line is broken between characters. Spaces at
  // the end of a wrapped line hang past the width and do not count in its width.
  static TextLayout Build(std::string_view utf8, const TextLayoutSettings& settings,
                          const FontMetrics& metrics);

  // Visible code points (tags removed when rich text is on) and their styled runs.
  const std::u32string& text() const { return text_; }
  const std::vector<TextRun>& runs() const { return runs_; }
  int characterCount() const { return static_cast<int>(text_.size()); }

  const std::vector<TextLine>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Start index of every line, the first always 0.
  std::vector<int> LineStarts() const;

  // Width of the widest line and total height of all lines.
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }

  // Box of code point `index`: x, top of its line, advance, line height.
  Rect CharacterRect(int index) const;
  // Line that holds code point `index`; the index one past the end belongs to the last line.
  int LineOfCharacter(int index) const;
  // Caret before code point `index` (0..characterCount), as x and top of its line. A caret at the start of
  // a wrapped line sits at the start of that line.
  Vec2 CaretPosition(int index) const;
  float CaretHeight(int index) const;
  // Caret index nearest to a point, for placing the caret under a tap.
  int CaretIndexAt(Vec2 point) const;

 private:
  std::u32string text_;
  std::vector<TextRun> runs_;
  std::vector<float> advances_;
  std::vector<float> x_;
  std::vector<TextLine> lines_;
  float preferredWidth_ = 0.0f;
  float preferredHeight_ = 0.0f;
};

}  // namespace engine::ui
