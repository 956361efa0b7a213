/*
 * Turns tagged UTF-8 into plain code points and runs of equal style. Parse scans for text in angle
 * brackets, ParseTag decides whether it is a known tag, and an accepted tag changes the current
 * style while all other characters go to RunBuilder under that style. Anything that is not a tag
 * with an effect stays in the text as typed. Run positions count code points, not bytes.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/ui/Unicode.h"

namespace engine::ui {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

// The colour is filled in for an opening colour tag only, and Parse relies on that when it
// dereferences it.
struct Tag {
  TagKind kind;
  bool closing = false;
  std::optional<Color> color;
  float size = 0;
};

// Lower-cases the text, which makes tags case-insensitive. An empty result doubles as the sign for
// "not a tag", which ParseTag checks first.
std::string Lower(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c >= 0x80) return {};  // tag names and values are ASCII; anything else is not a tag
    out.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
  }
  return out;
}

std::string StripQuotes(std::string value) {
  // Quotes come off only as a matching pair. The size check keeps a lone quote from being matched
  // with itself.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<float> ParseSize(const std::string& value) {
  float size = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, size);
  // The number must use up the whole value, so "12px" fails because parsing stops at the "p".
  // Writing the test as !(size > 0) also turns away NaN.
  if (ec != std::errc() || ptr != end || !(size > 0)) return std::nullopt;
  return size;
}

// `body` is the text between '<' and '>'.
std::optional<Tag> ParseTag(std::u32string_view body) {
  const std::string text = Lower(body);
  if (text.empty()) return std::nullopt;
  // A closing tag must match exactly: "/color" is one, "/color=red" is not.
  if (text[0] == '/') {
    const std::string name = text.substr(1);
    if (name == "color") return Tag{TagKind::Color, true, {}, 0};
    if (name == "b") return Tag{TagKind::Bold, true, {}, 0};
    if (name == "i") return Tag{TagKind::Italic, true, {}, 0};
    if (name == "size") return Tag{TagKind::Size, true, {}, 0};
    return std::nullopt;
  }
  if (text == "b") return Tag{TagKind::Bold, false, {}, 0};
  if (text == "i") return Tag{TagKind::Italic, false, {}, 0};
  const auto eq = text.find('=');
  if (eq == std::string::npos) return std::nullopt;
  // Nothing is trimmed, so "color = red" gives the name "color " with a space and is left as text.
  const std::string name = text.substr(0, eq);
  const std::string value = StripQuotes(text.substr(eq + 1));
  if (name == "color") {
    std::optional<Color> color;
    if (!value.empty() && value[0] == '#')
      color = Color::FromHex(value);
    else
      color = RichText::NamedColor(value);
    if (!color) return std::nullopt;
    return Tag{TagKind::Color, false, color, 0};
  }
  if (name == "size") {
    auto size = ParseSize(value);
    if (!size) return std::nullopt;
    return Tag{TagKind::Size, false, {}, *size};
  }
  return std::nullopt;
}

// Keeps the runs in order, without gaps, covering the whole text, with neighbours that differ in
// style. For "a<b>b</b>c" it makes three runs of length 1, while "a<b></b>c" gives one run of
// length 2, since tags alone add nothing.
class RunBuilder {
 public:
  explicit RunBuilder(RichTextResult& out) : out_(out) {}

  void Append(char32_t c, const TextStyle& style) {
    const int index = static_cast<int>(out_.text.size());
    out_.text.push_back(c);
    if (!out_.runs.empty() && out_.runs.back().style == style) {
      ++out_.runs.back().length;
    } else {
      out_.runs.push_back(TextRun{index, 1, style});
    }
  }

 private:
  RichTextResult& out_;
};

}  // namespace

std::optional<Color> RichText::NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"red", Color::Red()},
      {"green", Color(0, 128 / 255.0f, 0)},
      {"blue", Color::Blue()},
      {"black", Color::Black()},
      {"white", Color::White()},
      {"yellow", Color(1, 1, 0)},
      {"cyan", Color(0, 1, 1)},
      {"aqua", Color(0, 1, 1)},
      {"magenta", Color(1, 0, 1)},
      {"fuchsia", Color(1, 0, 1)},
      {"grey", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
      {"gray", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
      {"orange", Color(1, 165 / 255.0f, 0)},
      {"purple", Color(128 / 255.0f, 0, 128 / 255.0f)},
      {"brown", Color(165 / 255.0f, 42 / 255.0f, 42 / 255.0f)},
      {"lime", Color(0, 1, 0)},
      {"navy", Color(0, 0, 128 / 255.0f)},
      {"teal", Color(0, 128 / 255.0f, 128 / 255.0f)},
      {"olive", Color(128 / 255.0f, 128 / 255.0f, 0)},
      {"maroon", Color(128 / 255.0f, 0, 0)},
      {"silver", Color(192 / 255.0f, 192 / 255.0f, 192 / 255.0f)},
      {"clear", Color::Clear()},
  };
  // Names match exactly and are stored in lower case. Parse has lowered its value already; any
  // other caller must do the same.
  for (const auto& entry : kNames) {
    if (entry.name == name) return entry.color;
  }
  return std::nullopt;
}

RichTextResult RichText::Plain(std::string_view utf8) {
  RichTextResult result;
  result.text = DecodeUtf8(utf8);
  // Empty text gets no run at all, the same as from Parse, so no run has length 0.
  if (!result.text.empty()) result.runs.push_back(TextRun{0, static_cast<int>(result.text.size()), {}});
  return result;
}

RichTextResult RichText::Parse(std::string_view utf8) {
  const std::u32string source = DecodeUtf8(utf8);
  RichTextResult result;
  RunBuilder builder(result);
  // Colours and sizes are stacks so that a closing tag brings back the outer value; bold and
  // italic need only a count. The four are independent and may close in any order: in
  // "<b><color=red>x</b>y" the y is red but not bold.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;

  auto currentStyle = [&] {
    TextStyle style;
    // With nothing open, the colour and size stay as TextStyle sets them by default.
    if (!colors.empty()) style.color = colors.back();
    if (!sizes.empty()) style.size = sizes.back();
    style.bold = bold > 0;
    style.italic = italic > 0;
    return style;
  };

  // Applies a tag to the style stacks; false when it has no effect (a closing tag with nothing open).
  auto apply = [&](const Tag& tag) {
    switch (tag.kind) {
      case TagKind::Color:
        if (!tag.closing)
          colors.push_back(*tag.color);
        else if (colors.empty())
          return false;
        else
          colors.pop_back();
        return true;
      case TagKind::Size:
        if (!tag.closing)
          sizes.push_back(tag.size);
        else if (sizes.empty())
          return false;
        else
          sizes.pop_back();
        return true;
      case TagKind::Bold:
        if (!tag.closing)
          ++bold;
        else if (bold == 0)
          return false;
        else
          --bold;
        return true;
      case TagKind::Italic:
        if (!tag.closing)
          ++italic;
        else if (italic == 0)
          return false;
        else
          --italic;
        return true;
    }
    return false;
  };

  size_t i = 0;
  while (i < source.size()) {
    if (source[i] == U'<') {
      // Stopping at either bracket lets a stray "<" stand as text without hiding a later tag: in
      // "a < b <i>x" the first one meets another "<", is kept, and "<i>" is still found.
      const size_t close = source.find_first_of(U"<>", i + 1);
      if (close != std::u32string::npos && source[close] == U'>') {
        // For "<b>" at i = 0, close is 2 and the piece taken is one character from index 1, "b".
        const auto tag = ParseTag(std::u32string_view(source).substr(i + 1, close - i - 1));
        if (tag && apply(*tag)) {
          i = close + 1;
          continue;
        }
      }
    }
    // After a rejected tag only the "<" is added here, and the scan resumes at the next character.
    // A "</b>" with nothing open therefore appears in full.
    builder.Append(source[i], currentStyle());
    ++i;
  }
  // Tags still open at the end are no error; their style has simply run to the last character.
  return result;
}

}  // namespace engine::ui
