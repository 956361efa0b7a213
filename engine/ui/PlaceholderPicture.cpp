#include "engine/ui/PlaceholderPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

// Glyphs smaller than this cannot be read; the picture then shows its colour only.
constexpr int kSmallestLegiblePixels = 6;

TextLayout LayoutAt(const std::string& name, int pixels) {
  TextLayoutSettings settings;
  settings.fontSize = static_cast<float>(pixels);
  settings.wrap = false;
  settings.richText = false;
  return TextLayout::Build(name, settings, Text::metrics());
}

// Text over the fill with the glyph's coverage, as "over" blending does.
void Blend(uint8_t* pixel, Color32 ink, uint8_t coverage) {
  const float a = coverage / 255.0f;
  const float below = pixel[3] / 255.0f;
  const float out = a + below * (1.0f - a);
  if (out <= 0.0f) return;
  const uint8_t inks[3] = {ink.r, ink.g, ink.b};
  for (int c = 0; c < 3; ++c)
    pixel[c] = static_cast<uint8_t>(std::lround((inks[c] * a + pixel[c] * below * (1.0f - a)) / out));
  pixel[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
}

void SetPixel(std::vector<uint8_t>& rgba, size_t index, Color32 fill, float coverage) {
  uint8_t* pixel = &rgba[index * 4];
  pixel[0] = fill.r;
  pixel[1] = fill.g;
  pixel[2] = fill.b;
  pixel[3] = static_cast<uint8_t>(std::lround(fill.a * coverage));
}

// The shape's coverage into a clear buffer. Where the distance is exact, a block of pixels whose centre
// lies far enough inside or outside the edge (or the stroke) is one coverage throughout, and only the
// blocks along the edge are worked out pixel by pixel.
void DrawShape(const PlacedShape& placed, float outline, int width, int height, Color32 fill,
               std::vector<uint8_t>& rgba) {
  constexpr int kBlock = 8;
  // From a block's centre to its farthest pixel centre, plus the half pixel over which an edge fades.
  const float reach = (kBlock - 1) * 0.5f * std::sqrt(2.0f) + 0.5f;
  for (int by = 0; by < height; by += kBlock) {
    for (int bx = 0; bx < width; bx += kBlock) {
      const int toX = std::min(bx + kBlock, width), toY = std::min(by + kBlock, height);
      float uniform = -1.0f;  // the block's one coverage, if it has one
      if (placed.distanceIsExact()) {
        const float d = placed.Distance(Vec2(bx + kBlock * 0.5f, by + kBlock * 0.5f));
        if (d >= reach || (outline > 0 && -d >= outline + reach))
          uniform = 0.0f;
        else if (d <= -reach && outline <= 0)
          uniform = 1.0f;
      }
      if (uniform == 0.0f) continue;
      for (int y = by; y < toY; ++y)
        for (int x = bx; x < toX; ++x) {
          const float coverage = uniform > 0 ? uniform : placed.Coverage(Vec2(x + 0.5f, y + 0.5f));
          if (coverage > 0) SetPixel(rgba, static_cast<size_t>(y) * width + x, fill, coverage);
        }
    }
  }
}

}  // namespace

Vec2 CentredLineOrigin(const TextLayout& layout, float scale, const Rect& box) {
  const TextLine& line = layout.lines()[0];
  return box.center() - Vec2(layout.preferredWidth(), -line.height) * 0.5f * scale;
}

std::optional<PlaceholderNameFit> FitPlaceholderName(const std::string& name, const Rect& box) {
  if (name.empty() || box.width <= 0 || box.height <= 0) return std::nullopt;
  constexpr int kReference = PlaceholderNameFit::kReferencePixels;
  PlaceholderNameFit fit{LayoutAt(name, kReference)};
  const float width = fit.layout.preferredWidth();
  if (fit.layout.lineCount() == 0 || width <= 0) return std::nullopt;
  fit.scale = std::min(box.height * 0.25f / kReference, box.width * 0.9f / width);
  fit.origin = CentredLineOrigin(fit.layout, fit.scale, box);
  return fit;
}

Color32 NameColorOn(Color32 fill) {
  // Relative luminance of the sRGB bytes, near enough for choosing black or white.
  const int luma = 299 * fill.r + 587 * fill.g + 114 * fill.b;
  return luma >= 128 * 1000 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255};
}

std::shared_ptr<Texture2D> MakePlaceholderPicture(int width, int height, Color32 fill,
                                                  const std::string& name,
                                                  const PlaceholderShapeStyle& shape) {
  // A side beyond what a texture takes pixels for keeps the picture its plain fill.
  if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
    return std::make_shared<Texture2D>(width, height, fill);
  const bool wholeBox = shape.shape == PlaceholderShape::Rectangle && shape.outline <= 0;
  if (name.empty() && wholeBox) return std::make_shared<Texture2D>(width, height, fill);

  const Rect box(0, 0, static_cast<float>(width), static_cast<float>(height));
  // The fill (or the shape) and the name go into one buffer, which the texture then copies once.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  auto texture = [&] {
    auto t = std::make_shared<Texture2D>();
    t->SetPixelData(width, height, rgba);
    return t;
  };
  Rect labelBox = box;
  if (wholeBox) {
    for (size_t p = 0; p < rgba.size(); p += 4) {
      rgba[p] = fill.r;
      rgba[p + 1] = fill.g;
      rgba[p + 2] = fill.b;
      rgba[p + 3] = fill.a;
    }
  } else {
    const PlacedShape placed(shape, box);
    labelBox = placed.LabelBox();
    DrawShape(placed, shape.outline, width, height, fill, rgba);
  }
  if (name.empty()) return texture();

  // The size that fits, measured at the reference size, then laid out again at the size chosen, shrinking
  // while rounding leaves it too wide.
  const auto fit = FitPlaceholderName(name, labelBox);
  if (!fit) return texture();
  int pixels = std::min(GlyphAtlas::kMaxPixelSize,
                        static_cast<int>(std::floor(PlaceholderNameFit::kReferencePixels * fit->scale)));
  TextLayout layout = LayoutAt(name, pixels);
  while (pixels >= kSmallestLegiblePixels && layout.preferredWidth() > labelBox.width * 0.9f)
    layout = LayoutAt(name, --pixels);
  if (pixels < kSmallestLegiblePixels || layout.lineCount() == 0) return texture();

  // Centred as laid out at the whole-pixel size, pixels counted from the bottom-left.
  const TextLine& line = layout.lines()[0];
  const Vec2 origin = CentredLineOrigin(layout, 1.0f, labelBox);
  const float left = origin.x;
  const float baseline = origin.y - line.ascent;
  // A stroke leaves the middle clear, so the name takes the stroke's colour to show on any ground.
  const Color32 ink = shape.outline > 0 ? Color32{fill.r, fill.g, fill.b, 255} : NameColorOn(fill);
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  for (int i = line.start; i < line.end; ++i) {
    const Glyph& glyph = atlas.Get(layout.text()[static_cast<size_t>(i)], pixels, kGlyphRegular);
    if (glyph.size.x <= 0 || glyph.size.y <= 0) continue;
    const Texture2D& page = *atlas.page(glyph.page);
    const int fromX = static_cast<int>(std::lround(glyph.uv.x * page.width()));
    const int fromY = static_cast<int>(std::lround(glyph.uv.y * page.height()));
    const int toX = static_cast<int>(std::lround(left + layout.CharacterRect(i).x + glyph.offset.x));
    const int toY = static_cast<int>(std::lround(baseline + glyph.offset.y));
    const int w = static_cast<int>(glyph.size.x), h = static_cast<int>(glyph.size.y);
    for (int y = 0; y < h; ++y) {
      const int ty = toY + y;
      if (ty < 0 || ty >= height) continue;
      for (int x = 0; x < w; ++x) {
        const int tx = toX + x;
        if (tx < 0 || tx >= width) continue;
        const uint8_t coverage = page.GetPixel32(fromX + x, fromY + y).a;
        if (coverage) Blend(&rgba[(static_cast<size_t>(ty) * width + tx) * 4], ink, coverage);
      }
    }
  }
  return texture();
}

}  // namespace engine::ui
