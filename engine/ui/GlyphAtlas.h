#pragma once
// Rasterised glyphs packed into atlas pages (RGBA textures, white with the glyph's coverage as alpha),
// keyed by code point, pixel size and style. Glyphs come from the font file of the installed text metric
// (FreeType) or, while texts use the fallback metric, from built-in block glyphs whose pattern depends on
// the code point, so that different texts look different in tests too. Pages only grow; a renderer
// re-uploads a page when its revision changes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

enum GlyphStyle : uint8_t { kGlyphRegular = 0, kGlyphBold = 1, kGlyphItalic = 2 };

struct Glyph {
  int page = 0;
  Rect uv;              // in the page's texture coordinates
  Vec2 offset{0, 0};    // bitmap bottom-left relative to the pen on the baseline, pixels, y up
  Vec2 size{0, 0};      // bitmap size in pixels; zero for blank glyphs
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPixelSize = 256;

  // The atlas of every Text; it follows the font of the shared text metric.
  static GlyphAtlas& Shared();

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Rasterises on first use. Pixel sizes are clamped to 1..kMaxPixelSize.
  const Glyph& Get(char32_t codePoint, int pixelSize, uint8_t style);
  const std::shared_ptr<Texture2D>& page(int index) const { return pages_[static_cast<size_t>(index)]; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  size_t glyphCount() const { return glyphs_.size(); }

  // Switches to a font file (empty: the built-in glyphs); a change drops every glyph.
  void UseFont(const std::string& fontPath);
  const std::string& fontPath() const { return fontPath_; }

 private:
  struct Bitmap {
    int width = 0, height = 0;
    int left = 0, bottom = 0;       // offset of the bitmap from the pen, y up
    std::vector<uint8_t> coverage;  // rows from the top
  };
  Bitmap Rasterise(char32_t codePoint, int pixelSize, uint8_t style);
  Bitmap BuiltIn(char32_t codePoint, int pixelSize, uint8_t style) const;
  Glyph Pack(const Bitmap& bitmap);
  void Reset();

  struct Face;
  std::unique_ptr<Face> face_;
  std::string fontPath_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture2D>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine::ui
