/*
 * Turns a code point, pixel size and style into a rectangle on a texture page. A cache miss is
 * rasterised into a coverage bitmap, by FreeType or as a built-in block, and packed onto the
 * newest page in shelves that fill left to right and stack from the bottom up. The shared atlas
 * compares its font path with the current text metric on each access. A change of font empties the
 * cache and the pages, so glyph references and page indices must not be kept across it.
 */
#include "engine/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Empty pixels on each side of a glyph, so that filtered sampling does not pick up a neighbour.
constexpr int kPadding = 1;

// Style takes the low 8 bits, size the next 16 and the code point the rest, so fields cannot
// overlap for clamped sizes: 'A' at size 16 in bold is 0x41001001.
uint64_t KeyOf(char32_t cp, int size, uint8_t style) {
  return (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size) << 8) | style;
}
}  // namespace

// A FreeType face separate from FontFace's, so the pixel size and slant set here do not disturb
// text measurement. The face must be closed before its library.
struct GlyphAtlas::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  const auto* face = dynamic_cast<const FontFace*>(&Text::metrics());
  // A metric that is not a FontFace has no file; the empty path selects the built-in glyphs.
  const std::string wanted = face ? face->path() : std::string();
  if (wanted != atlas.fontPath_) atlas.UseFont(wanted);
  return atlas;
}

GlyphAtlas::GlyphAtlas() { Reset(); }
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset() {
  glyphs_.clear();
  // Fresh page objects: a renderer keys uploads by texture, so old pages never pass for new ones.
  pages_.clear();
  pages_.push_back(std::make_shared<Texture2D>(kPageSize, kPageSize));
  pages_[0]->name = "glyph atlas";
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

void GlyphAtlas::UseFont(const std::string& path) {
  // Stored before the file is opened, so Shared sees a matching path and does not retry a broken
  // font on every call.
  fontPath_ = path;
  face_.reset();
  Reset();
  if (path.empty()) return;
  auto f = std::make_unique<Face>();
  if (FT_Init_FreeType(&f->library) != 0 || FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) {
    Log::Error("glyph atlas: cannot open font '" + path + "'; drawing built-in glyphs");
    return;
  }
  face_ = std::move(f);
}

GlyphAtlas::Bitmap GlyphAtlas::BuiltIn(char32_t cp, int size, uint8_t style) const {
  // A filled block 0.1 em in from the em box, with a 4 x 4 pattern of holes taken from the code point.
  Bitmap b;
  if (cp == U' ' || cp == U'\u3000' || cp < 0x20) return b;
  const bool wide = cp >= 0x2E80;
  // At size 20 a wide block is 16 x 14 pixels and a narrow one 8 x 14.
  const int w = std::max(1, static_cast<int>(std::lround(size * (wide ? 0.8f : 0.4f))));
  const int h = std::max(1, static_cast<int>(std::lround(size * 0.7f)));
  b.width = w;
  b.height = h;
  b.left = std::max(0, static_cast<int>(std::lround(size * 0.05f)));
  b.bottom = 0;
  b.coverage.assign(static_cast<size_t>(w * h), 255);
  // The multiplication spreads neighbouring code points apart, and the shift folds higher bits
  // into the low 16, the ones the 4 x 4 pattern reads.
  uint32_t bits = static_cast<uint32_t>(cp) * 2654435761u;
  bits ^= bits >> 13;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int cx = x * 4 / w, cy = y * 4 / h;
      // The border stays filled, so the block's outline shows whatever the pattern.
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (!edge && ((bits >> (cy * 4 + cx)) & 1u)) b.coverage[static_cast<size_t>(y * w + x)] = 0;
    }
  }
  // Bold closes the holes; italic makes no difference to built-in glyphs.
  if (style & kGlyphBold)
    for (auto& c : b.coverage) c = 255;
  return b;
}

GlyphAtlas::Bitmap GlyphAtlas::Rasterise(char32_t cp, int size, uint8_t style) {
  if (!face_) return BuiltIn(cp, size, style);
  FT_Face f = face_->face;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size));
  FT_Matrix shear{0x10000, 0, 0, 0x10000};
  if (style & kGlyphItalic) shear.xy = 0x0366A;  // about 12 degrees
  // The face keeps its transform between calls, so the identity has to be set too, or upright
  // glyphs after an italic one would slant.
  FT_Set_Transform(f, &shear, nullptr);
  Bitmap b;
  if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return b;
  // The strength is in 1/64 pixel: size / 16 pixels, but at least one. Size 32 gives 128, which is
  // 2 pixels.
  if ((style & kGlyphBold) && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&f->glyph->outline, std::max<FT_Pos>(64, size * 4));
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return b;
  const FT_Bitmap& bm = f->glyph->bitmap;
  // Blank characters such as spaces end here with an empty bitmap; Pack makes a zero-size glyph of
  // it, which is cached like any other.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return b;
  b.width = static_cast<int>(bm.width);
  b.height = static_cast<int>(bm.rows);
  b.left = f->glyph->bitmap_left;
  // bitmap_top measures from the baseline up to the top row, so a descender gives a negative
  // bottom: top 8 and height 12 give -4.
  b.bottom = f->glyph->bitmap_top - b.height;
  b.coverage.resize(static_cast<size_t>(b.width * b.height));
  // Copied row by row because the FreeType pitch can be larger than the width, while coverage has
  // no gaps.
  for (int y = 0; y < b.height; ++y)
    std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, b.width, b.coverage.begin() + y * b.width);
  return b;
}

Glyph GlyphAtlas::Pack(const Bitmap& b) {
  Glyph g;
  if (b.width <= 0 || b.height <= 0) return g;
  // A bitmap too big for a page is cropped to 1022 pixels a side, not scaled.
  const int w = std::min(b.width, kPageSize - 2 * kPadding), h = std::min(b.height, kPageSize - 2 * kPadding);
  // The next shelf starts above the tallest glyph of this one. A glyph 100 wide at shelfX_ 950
  // needs 1052 pixels, so it moves up.
  if (shelfX_ + w + 2 * kPadding > kPageSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 2 * kPadding > kPageSize) {
    pages_.push_back(std::make_shared<Texture2D>(kPageSize, kPageSize));
    pages_.back()->name = "glyph atlas";
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  Texture2D& page = *pages_.back();
  const int x0 = shelfX_ + kPadding, y0 = shelfY_ + kPadding;  // y0 counts from the page bottom
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bitmap rows run from the top; texture rows from the bottom.
      const uint8_t a = b.coverage[static_cast<size_t>(y * b.width + x)];
      if (a) page.SetPixel32(x0 + x, y0 + (h - 1 - y), {255, 255, 255, a});
    }
  shelfX_ += w + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
  const float s = 1.0f / kPageSize;
  g.page = pageCount() - 1;
  g.uv = Rect(x0 * s, y0 * s, w * s, h * s);
  g.offset = Vec2(static_cast<float>(b.left), static_cast<float>(b.bottom));
  g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
  return g;
}

const Glyph& GlyphAtlas::Get(char32_t cp, int pixelSize, uint8_t style) {
  // Clamped and masked before the key is built, so sizes 256 and 300 share one entry.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  style &= kGlyphBold | kGlyphItalic;
  const uint64_t key = KeyOf(cp, pixelSize, style);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // References into an unordered_map survive rehashing, so the result stays valid until Reset
  // clears the map.
  return glyphs_.emplace(key, Pack(Rasterise(cp, pixelSize, style))).first->second;
}

}  // namespace engine::ui
