/*
 * Places laid-out text inside a rect transform and emits one textured quad per visible glyph.
 * layout() rebuilds the cached TextLayout when one of its inputs differs from the last build, and
 * the line, caret and mesh methods all go through it. The font metric is shared by every Text;
 * replacing it raises a version number that makes each cached layout stale. The layout measures y
 * downwards from the block top while the rect transform has y upwards, and LineOrigin is the
 * bridge between the two.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The function-local static is built on first use, so the metric is never null, even before a font
// is chosen.
std::shared_ptr<const FontMetrics>& Shared() {
  static std::shared_ptr<const FontMetrics> m = std::make_shared<FallbackFontMetrics>();
  return m;
}
// Compared with cachedMetrics_ in layout(). It starts at 1 while the cached value starts at 0.
uint64_t gMetricsVersion = 1;

// A glyph the font lacks is drawn as an empty box: say so once per code point, naming a text that has it.
void ReportMissingGlyphs(const TextLayout& layout, const std::string& text) {
  const auto* face = dynamic_cast<const FontFace*>(Shared().get());
  if (!face) return;
  static std::set<char32_t> reported;
  for (char32_t c : layout.text()) {
    // Control characters and blanks need no glyph. insert() returns false in `second` for a code
    // point already reported, which silences repeats.
    if (c <= U' ' || c == U'\u3000' || face->HasGlyph(c) || !reported.insert(c).second) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Log::Warning(std::string("text \"") + text + "\" has " + code + ", which the font " + face->familyName() +
                 " has no glyph for");
  }
}
}  // namespace

const FontMetrics& Text::metrics() { return *Shared(); }

// Null selects the fallback metric. Without the version step, texts would keep layouts measured
// with the previous font.
void Text::SetMetrics(std::shared_ptr<const FontMetrics> m) {
  Shared() = m ? std::move(m) : std::make_shared<FallbackFontMetrics>();
  ++gMetricsVersion;
}

bool Text::UseInstalledFont() { return UseFontFile(FontFace::FindCjkFontPath()); }

bool Text::UseFontFile(const std::optional<std::string>& path) {
  std::shared_ptr<const FontMetrics> face = FontFace::LoadCjkFont(path);
  // Must be read before the move below, which empties `face`.
  const bool loaded = face != nullptr;
  SetMetrics(std::move(face));  // null: the fallback metric
  return loaded;
}

void Text::UseFallbackMetrics() { SetMetrics(nullptr); }

TextLayoutSettings Text::Settings(float width) const {
  TextLayoutSettings s;
  // Sizes of zero or less are laid out as 1, the same limit OnPopulateMesh applies when it picks
  // glyphs.
  s.fontSize = static_cast<float>(std::max(1, fontSize));
  s.lineSpacing = lineSpacing;
  s.width = width;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
  s.richText = supportRichText;
  return s;
}

const TextLayout& Text::layout() const {
  // With overflow the width is taken as 0, so resizing the rect does not rebuild the layout.
  const float width = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0.0f;
  const int flags = (supportRichText ? 1 : 0) | (horizontalOverflow == HorizontalWrapMode::Wrap ? 2 : 0);
  if (!hasLayout_ || cachedText_ != text || cachedWidth_ != width || cachedSize_ != fontSize ||
      cachedSpacing_ != lineSpacing || cachedFlags_ != flags || cachedMetrics_ != gMetricsVersion) {
    // Decided before the cached values are overwritten. A change of width, size or spacing alone
    // brings no new characters, so the glyph check is skipped then.
    const bool newText = !hasLayout_ || cachedText_ != text || cachedMetrics_ != gMetricsVersion;
    layout_ = TextLayout::Build(text, Settings(width), metrics());
    if (newText) ReportMissingGlyphs(layout_, text);
    hasLayout_ = true;
    cachedText_ = text;
    cachedWidth_ = width;
    cachedSize_ = fontSize;
    cachedSpacing_ = lineSpacing;
    cachedFlags_ = flags;
    cachedMetrics_ = gMetricsVersion;
  }
  return layout_;
}

// Measures the text unwrapped in a temporary layout. The cache stays as it is, but every call pays
// for a full build.
float Text::preferredWidth() const {
  TextLayoutSettings s = Settings(0);
  s.wrap = false;
  return TextLayout::Build(text, s, metrics()).preferredWidth();
}

float Text::preferredHeight() const { return layout().preferredHeight(); }

int Text::visibleLineCount() const {
  const TextLayout& l = layout();
  if (verticalOverflow == VerticalWrapMode::Overflow) return l.lineCount();
  const float h = rectTransform().rect().height;
  int n = 0;
  for (auto& line : l.lines())
    if (line.top + line.height <= h + 1e-3f) ++n;
  // Keeps the first line visible even when the rect is too low for it: a 16 pixel line in a 10
  // pixel rect gives n = 0 and a result of 1.
  return std::max(std::min(1, l.lineCount()), n);
}

Vec2 Text::LineOrigin(int line) const {
  const TextLayout& l = layout();
  const Rect r = rectTransform().rect();
  const int a = static_cast<int>(alignment);
  // The anchors are numbered row by row, three to a row: MiddleRight is 5, so col = 2 and row = 1.
  // Half the free space times col or row then gives no shift, half of it or all of it. A 40 wide
  // line in a 100 wide rect moves by 30 when centred.
  const int col = a % 3, row = a / 3;
  const float lineWidth = line >= 0 && line < l.lineCount() ? l.lines()[line].width : 0.0f;
  const float blockHeight = l.preferredHeight();
  const float x = r.x + (r.width - lineWidth) * 0.5f * static_cast<float>(col);
  const float top = r.yMax() - (r.height - blockHeight) * 0.5f * static_cast<float>(row);
  const float lineTop = line >= 0 && line < l.lineCount() ? l.lines()[line].top : 0.0f;
  return {x, top - lineTop};
}

int Text::CaretIndexAtLocal(Vec2 local) const {
  const TextLayout& l = layout();
  if (l.lineCount() == 0) return 0;
  // Find the line under the point, then convert into layout space (y down from the block top).
  const Vec2 origin0 = LineOrigin(0);
  const float yDown = origin0.y - local.y;
  int line = 0;
  for (int i = 0; i < l.lineCount(); ++i)
    if (yDown >= l.lines()[i].top) line = i;
  const Vec2 origin = LineOrigin(line);
  return l.CaretIndexAt({local.x - origin.x, l.lines()[line].top + (origin.y - local.y)});
}

std::shared_ptr<Asset> Text::mainTexture() const { return GlyphAtlas::Shared().page(0); }

void Text::OnPopulateMesh(std::vector<UIVertex>& stream) {
  const TextLayout& l = layout();
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  const Color32 base = ToColor32(color);
  const auto& runs = l.runs();
  size_t run = 0;
  const int lines = visibleLineCount();
  for (int li = 0; li < lines && li < l.lineCount(); ++li) {
    const TextLine& line = l.lines()[static_cast<size_t>(li)];
    const Vec2 origin = LineOrigin(li);
    // The origin is the top of the line and y points up, so the baseline lies one ascent below it.
    const float baseline = origin.y - line.ascent;
    for (int i = line.start; i < line.end; ++i) {
      const char32_t ch = l.text()[static_cast<size_t>(i)];
      if (ch == U' ' || ch == U'\n' || ch == U'\t' || ch == U'\r' || ch == U'\u3000') continue;
      while (run < runs.size() && runs[run].start + runs[run].length <= i) ++run;
      Color32 c = base;
      float size = static_cast<float>(std::max(1, fontSize));
      uint8_t style = kGlyphRegular;
      // `run` only moves forward, which relies on runs being sorted by start. A character before
      // the next run's start keeps the text's own colour and size.
      if (run < runs.size() && runs[run].start <= i) {
        const TextStyle& st = runs[run].style;
        if (st.color) c = ToColor32(*st.color);
        if (st.size) size = *st.size;
        style = static_cast<uint8_t>((st.bold ? kGlyphBold : 0) | (st.italic ? kGlyphItalic : 0));
      }
      // Glyphs are requested at whole pixel sizes, so 14.5 uses the 15 pixel glyph, while its
      // position still comes from the unrounded layout.
      const int pixelSize = static_cast<int>(std::lround(size));
      const Glyph& g = atlas.Get(ch, pixelSize, style);
      if (g.size.x <= 0 || g.size.y <= 0) continue;
      const Rect box = l.CharacterRect(i);
      const Vec2 lo(origin.x + box.x + g.offset.x, baseline + g.offset.y);
      const size_t first = stream.size();
      AddQuad(stream, lo, lo + g.size, g.uv.min(), g.uv.max(), c);
      const Vec4 id(static_cast<float>(ch), static_cast<float>(pixelSize), static_cast<float>(style),
                    static_cast<float>(g.page));
      // Tags only the vertices this glyph added, since the stream may hold earlier ones.
      for (size_t k = first; k < stream.size(); ++k) stream[k].uv[1] = id;
    }
  }
}

ENGINE_REGISTER_TYPE(Text, "Text") {
  t.Base<Graphic>();
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("supportRichText", &Text::supportRichText);
  t.Field("horizontalOverflow", &Text::horizontalOverflow);
  t.Field("verticalOverflow", &Text::verticalOverflow);
  t.Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace engine::ui
