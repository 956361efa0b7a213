#pragma once
// Rich-text markup: <color=…>, <b>, <i> and <size=n> split a text into styled runs of visible characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

// Style of a run; an empty colour or size means "the text's own".
struct TextStyle {
  std::optional<Color> color;
  bool bold = false;
  bool italic = false;
  std::optional<float> size;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  int start = 0;   // first visible code point
  int length = 0;  // code points
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

struct RichTextResult {
  std::u32string text;        // visible code points, tags removed
  std::vector<TextRun> runs;  // cover `text` in order, adjacent runs differ in style
};

class RichText {
 public:
  // Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (value may be quoted), <b>, <i>, <size=n>
  // (n > 0 pixels), each closed by its </tag>; tags nest. A tag that is unknown, malformed, or a closing
  // tag with nothing open stays in the text as typed. A tag still open at the end applies to the end.
  static RichTextResult Parse(std::string_view utf8);
  // The text as one unstyled run, for texts with rich text turned off.
  static RichTextResult Plain(std::string_view utf8);
  // Colour names accepted by <color=…>: red, green, blue, black, white, yellow, cyan, magenta, grey/gray,
  // orange, purple, brown, lime, navy, teal, olive, maroon, silver, aqua, fuchsia, clear.
  static std::optional<Color> NamedColor(std::string_view name);
};

}  // namespace engine::ui
