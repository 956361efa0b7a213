/*
 * Turns text into coloured or curved meshes, held as a flat stream of six vertices (two triangles)
 * per glyph. GlyphQuads builds such a stream; ModifyMesh hands one to ModifyVertices, which
 * rebuilds it with gradient colours. CurvedText lets its base class fill the stream and then moves
 * the positions onto a circle. The fixed corner order within each group of six is what ties these
 * steps together.
 */
#include "foundation/text/TextGradientColor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/FieldTraits.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace Dox44::Utils {

std::vector<UIVertex> GlyphQuads(const std::vector<engine::Rect>& glyphRects, Color32 color) {
  std::vector<UIVertex> out;
  out.reserve(glyphRects.size() * 6);
  for (const auto& r : glyphRects) {
    UIVertex tl, tr, br, bl;
    tl.position = {r.xMin(), r.yMax(), 0};
    tr.position = {r.xMax(), r.yMax(), 0};
    br.position = {r.xMax(), r.yMin(), 0};
    bl.position = {r.xMin(), r.yMin(), 0};
    tl.uv[0] = {0, 1, 0, 0};
    tr.uv[0] = {1, 1, 0, 0};
    br.uv[0] = {1, 0, 0, 0};
    bl.uv[0] = {0, 0, 0, 0};
    for (auto* v : {&tl, &tr, &br, &bl}) v->color = color;
    // Corner order per glyph: 0 top left, 1 top right, 2 and 3 bottom right, 4 bottom left, 5 top
    // left. ModifyVertices picks corners by these indices, so the two must change together.
    for (const auto& v : {tl, tr, br, br, bl, tl}) out.push_back(v);
  }
  return out;
}

Color32 TextGradientColor::ToColor32(const engine::Color& c) {
  // Clamping first keeps out-of-range channels from wrapping in the cast: 1.2 gives 255, and 0.5
  // gives 127.5, rounded to 128.
  auto ch = [](float v) { return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color32 TextGradientColor::Multiply(Color32 a, Color32 b) {
  // The shift divides by 256, so the product fits a byte again: 255 x 255 = 65025 gives 254, and
  // 128 x 128 gives 64.
  auto ch = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y) >> 8); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

UIVertex& TextGradientColor::multiplyColor(UIVertex& vertex, const engine::Color& color) const {
  const Color32 c = ToColor32(color);
  // Without the multiply flag the gradient colour replaces the vertex colour, alpha included.
  vertex.color = isMultiplyTextColor ? Multiply(vertex.color, c) : c;
  return vertex;
}

UIVertex TextGradientColor::CreateVertexByTime(const UIVertex& start, const UIVertex& end, float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  UIVertex v;
  v.position = start.position + (end.position - start.position) * t;
  v.normal = start.normal + (end.normal - start.normal) * t;
  v.tangent = start.tangent + (end.tangent - start.tangent) * t;
  for (int set = 0; set < 2; ++set) {
    const auto& a = start.uv[static_cast<size_t>(set)];
    const auto& b = end.uv[static_cast<size_t>(set)];
    // Only x and y of the first two uv sets are blended; their z and w, and the last two sets,
    // come out as zero.
    v.uv[static_cast<size_t>(set)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, 0};
  }
  v.uv[2] = v.uv[3] = engine::Vec4(0.0f);
  Color32 c = ToColor32(gradientColor.Evaluate(time));
  if (isMultiplyTextColor) {
    auto lerp = [t](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::nearbyint(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    const Color32 mixed{lerp(start.color.r, end.color.r), lerp(start.color.g, end.color.g),
                        lerp(start.color.b, end.color.b), lerp(start.color.a, end.color.a)};
    // The tint uses the blend of both ends' colours: channels 100 and 200 at t = 0.25 give 125
    // before the multiplication.
    c = Multiply(c, mixed);
  }
  v.color = c;
  return v;
}

void TextGradientColor::ModifyMesh(std::vector<UIVertex>& stream) {
  if (isActiveAndEnabled()) ModifyVertices(stream);
}

// For two or more keys a glyph yields n - 1 bands, so three keys turn its 6 vertices into 12.
void TextGradientColor::ModifyVertices(std::vector<UIVertex>& stream) const {
  const auto& keys = gradientColor.colorKeys();
  const size_t n = keys.size();
  // Must come before the move below, so that a gradient without keys leaves the text as it was.
  if (n == 0) return;
  // The output differs in length from the input and goes into the same vector, so the old vertices
  // are moved aside first.
  const std::vector<UIVertex> input = std::move(stream);
  stream.clear();
  // A tail of fewer than six vertices is not a whole glyph and is dropped.
  for (size_t g = 0; g + 6 <= input.size(); g += 6) {
    UIVertex a0 = input[g], a1, b0, b1;
    // a0 and a1 span the edge where the gradient starts, b0 and b1 the edge where it ends: top to
    // bottom when vertical, left to right otherwise.
    if (isVertical) {
      a1 = input[g + 1];
      b0 = input[g + 4];
      b1 = input[g + 3];
    } else {
      a1 = input[g + 4];
      b0 = input[g + 1];
      b1 = input[g + 2];
    }
    auto band = [&](const UIVertex& e0, const UIVertex& e1, const UIVertex& f1, const UIVertex& f0) {
      for (const auto* v : {&e0, &e1, &f1, &f1, &f0, &e0}) stream.push_back(*v);
    };
    if (n == 1) {
      // One key: the whole glyph in that colour, as a single band.
      for (auto* v : {&a0, &a1, &b0, &b1}) multiplyColor(*v, keys[0].color);
      band(a0, a1, b1, b0);
      continue;
    }
    for (size_t k = 0; k < n; ++k) {
      // The first and last keys colour the glyph's outer edges whatever their times are; only the
      // keys between them cut the glyph.
      if (k == 0) {
        multiplyColor(a0, keys[0].color);
        multiplyColor(a1, keys[0].color);
      } else if (k == n - 1) {
        multiplyColor(b0, keys[k].color);
        multiplyColor(b1, keys[k].color);
        band(a0, a1, b1, b0);
      } else {
        const UIVertex c1 = CreateVertexByTime(a1, b1, keys[k].time);
        const UIVertex c0 = CreateVertexByTime(a0, b0, keys[k].time);
        band(a0, a1, c1, c0);
        // The cut edge opens the next band, so neighbouring bands share their border vertices.
        a0 = c0;
        a1 = c1;
      }
    }
  }
}

float CurvedText::circumference() {
  // The cached inputs start at -1, so the first call with a positive Radius computes the value.
  // The defaults 0.5 and 100 give about 314.16.
  if (Radius != _radius || ScaleFactor != _scaleFactor) {
    _radius = Radius;
    _scaleFactor = ScaleFactor;
    _circumference = 2.0f * engine::kPi * Radius * ScaleFactor;
  }
  return _circumference;
}

void CurvedText::Update() {
  // Both factors are kept above zero because BendVertices divides by the circumference they
  // produce.
  if (Radius <= 0.0f) Radius = 0.001f;
  if (ScaleFactor <= 0.0f) ScaleFactor = 0.001f;
  auto& rect = rectTransform();
  // The rect becomes as wide as the arc to cover: with the defaults, a WrapAngle of 180 gives
  // about 157.08.
  rect.SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, circumference() * WrapAngle / 360.0f);
}

// Treats x as distance along the circle and y as height above it. With r = 50, a vertex at (78.54,
// 0) is a quarter turn along and lands at (50, -50). Only positions change, and z becomes 0.
void CurvedText::BendVertices(std::vector<UIVertex>& stream) {
  const float r = Radius * ScaleFactor;
  const float c = circumference();
  for (auto& v : stream) {
    const float angle = -2.0f * engine::kPi * v.position.x / c;  // clockwise as x grows
    const float y = v.position.y + r;
    // (0, y) rotated by `angle` about z, then moved back down by r.
    v.position = {-y * std::sin(angle), y * std::cos(angle) - r, 0.0f};
  }
}

void CurvedText::OnPopulateMesh(std::vector<UIVertex>& stream) {
  // The base class must fill the stream first, as bending works on finished vertices.
  Text::OnPopulateMesh(stream);
  BendVertices(stream);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::TextGradientColor, "Dox44.Utils.TextGradientColor") {
  t.Base<engine::Behaviour>();
  t.Field("gradientColor", &Dox44::Utils::TextGradientColor::gradientColor);
  t.Field("isVertical", &Dox44::Utils::TextGradientColor::isVertical);
  t.Field("isMultiplyTextColor", &Dox44::Utils::TextGradientColor::isMultiplyTextColor);
}

// The cached values are not registered, since circumference() derives them from these fields.
ENGINE_REGISTER_TYPE(Dox44::Utils::CurvedText, "Dox44.Utils.CurvedText") {
  t.Base<engine::ui::Text>();
  t.Field("Radius", &Dox44::Utils::CurvedText::Radius);
  t.Field("WrapAngle", &Dox44::Utils::CurvedText::WrapAngle);
  t.Field("ScaleFactor", &Dox44::Utils::CurvedText::ScaleFactor);
}
