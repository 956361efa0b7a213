#include "engine/ui/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
  const float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f;
  const float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f;
  return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

UIVertex Vertex(Vec2 p, Vec2 uv, Color32 c) {
  UIVertex v;
  v.position = Vec3(p, 0.0f);
  v.uv[0] = Vec4(uv, 0.0f, 0.0f);
  v.color = c;
  return v;
}

// Where a ray from `c` (inside or on the rect) at `angle` leaves the rect.
Vec2 ExitPoint(const Rect& r, Vec2 c, float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
  if (t > 1e29f) t = 0;
  return c + d * std::max(0.0f, t);
}

}  // namespace

Color32 ToColor32(const Color& c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

void AddQuad(std::vector<UIVertex>& stream, const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, Color32 c) {
  // Copied once into the stream (a list of six went through a copy on the stack first): a vertex is over
  // 100 bytes and every graphic of every frame comes through here.
  const std::array<UIVertex, 4> corners{Vertex(p[0], uv[0], c), Vertex(p[1], uv[1], c), Vertex(p[2], uv[2], c),
                                        Vertex(p[3], uv[3], c)};
  for (int corner : kQuadStreamOrder) stream.push_back(corners[static_cast<size_t>(corner)]);
}

void AddQuad(std::vector<UIVertex>& stream, const PlainQuad& q) { AddQuad(stream, q.corners(), q.uvCorners(), q.color); }

void AddQuad(std::vector<UIVertex>& stream, Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, Color32 c) {
  AddQuad(stream, PlainQuad{mn, mx, uvMin, uvMax, c});
}

void AddTriangle(std::vector<UIVertex>& stream, const std::array<Vec2, 3>& p, const std::array<Vec2, 3>& uv,
                 Color32 c) {
  AddQuad(stream, {p[0], p[1], p[2], p[2]}, {uv[0], uv[1], uv[2], uv[2]}, c);
}

namespace {

// The 4 x 4 lines of a nine-slice grid over `rect` and `uv`. Borders below zero count as zero; borders that
// do not fit the rect shrink in proportion on that axis.
struct SliceGrid {
  float xs[4], ys[4], us[4], vs[4];
};

SliceGrid MakeSliceGrid(const Rect& rect, Vec4 border, const Rect& uv, Vec4 uvBorder) {
  border = glm::max(border, Vec4(0.0f));
  const float bw = border.x + border.z, bh = border.y + border.w;
  if (bw > rect.width && bw > 0) {
    const float k = std::max(0.0f, rect.width) / bw;
    border.x *= k;
    border.z *= k;
  }
  if (bh > rect.height && bh > 0) {
    const float k = std::max(0.0f, rect.height) / bh;
    border.y *= k;
    border.w *= k;
  }
  return {{rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()},
          {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()},
          {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()},
          {uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()}};
}

}  // namespace

void AddSliced(std::vector<UIVertex>& stream, const Rect& rect, Vec4 border, const Rect& uv, Vec4 uvBorder,
               Color32 color, bool fillCenter) {
  const auto [xs, ys, us, vs] = MakeSliceGrid(rect, border, uv, uvBorder);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      AddQuad(stream, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
    }
  }
}

namespace {

// Repeats `uv` over `rect` in tiles of `tile` local units from its bottom-left corner, cutting the last row
// and column (with their UVs). A tile size of zero or less on an axis stretches along that axis instead.
void TileRegion(std::vector<UIVertex>& stream, const Rect& rect, Vec2 tile, const Rect& uv, Color32 color,
                int maxTiles) {
  if (rect.width <= 0 || rect.height <= 0) return;
  if (!(tile.x > 0)) tile.x = rect.width;
  if (!(tile.y > 0)) tile.y = rect.height;
  const double count = std::ceil(rect.width / tile.x) * std::ceil(rect.height / tile.y);
  if (count > maxTiles) tile *= static_cast<float>(std::sqrt(count / std::max(1, maxTiles))) * 1.01f;
  for (float y = rect.yMin(); y < rect.yMax() - 1e-4f; y += tile.y) {
    const float y1 = std::min(y + tile.y, rect.yMax());
    const float fv = (y1 - y) / tile.y;
    for (float x = rect.xMin(); x < rect.xMax() - 1e-4f; x += tile.x) {
      const float x1 = std::min(x + tile.x, rect.xMax());
      const float fu = (x1 - x) / tile.x;
      AddQuad(stream, {x, y}, {x1, y1}, uv.min(), {uv.x + uv.width * fu, uv.y + uv.height * fv}, color);
    }
  }
}

}  // namespace

void AddTiled(std::vector<UIVertex>& stream, const Rect& rect, Vec2 tile, const Rect& uv, Color32 color,
              int maxTiles) {
  if (rect.width <= 0 || rect.height <= 0) return;
  if (!(tile.x > 0) || !(tile.y > 0)) {
    AddQuad(stream, rect.min(), rect.max(), uv.min(), uv.max(), color);
    return;
  }
  TileRegion(stream, rect, tile, uv, color, maxTiles);
}

void AddTiledSliced(std::vector<UIVertex>& stream, const Rect& rect, Vec2 spriteSize, Vec4 border, const Rect& uv,
                    Vec4 uvBorder, Color32 color, bool fillCenter, int maxTiles) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const Vec4 positive = glm::max(border, Vec4(0.0f));
  const Vec2 inner(spriteSize.x - positive.x - positive.z, spriteSize.y - positive.y - positive.w);
  const auto [xs, ys, us, vs] = MakeSliceGrid(rect, border, uv, uvBorder);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      const Rect cellUv(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]);
      // Only the middle column repeats across, only the middle row repeats up.
      const Vec2 tile(i == 1 ? inner.x : 0.0f, j == 1 ? inner.y : 0.0f);
      TileRegion(stream, cell, tile, cellUv, color, maxTiles);
    }
  }
}

void AddFilled(std::vector<UIVertex>& stream, const Rect& rect, const Rect& uv, FillShape shape, int origin,
               bool clockwise, float amount, Color32 color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
  if (shape == FillShape::Horizontal || shape == FillShape::Vertical) {
    Rect part = rect;
    const bool horizontal = shape == FillShape::Horizontal;
    if (horizontal) {
      part.width = rect.width * amount;
      if (origin == 1) part.x = rect.xMax() - part.width;
    } else {
      part.height = rect.height * amount;
      if (origin == 1) part.y = rect.yMax() - part.height;
    }
    AddQuad(stream, part.min(), part.max(), UvAt(rect, uv, part.min()), UvAt(rect, uv, part.max()), color);
    return;
  }

  // Radial: a wedge around a centre, from the start angle through `sweep` radians, cut by the rect.
  origin = ((origin % 4) + 4) % 4;
  Vec2 centre;
  float lo = 0, range = 0;  // the wedge's full extent is [lo, lo + range] (radians, counter-clockwise)
  const float deg = kPi / 180.0f;
  if (shape == FillShape::Radial90) {
    static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float kLo[4] = {0, -90, 180, 90};
    centre = rect.min() + kCorner[origin] * rect.size();
    lo = kLo[origin] * deg;
    range = 90 * deg;
  } else if (shape == FillShape::Radial180) {
    static const Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kLo[4] = {0, -90, 180, 90};
    centre = rect.min() + kEdge[origin] * rect.size();
    lo = kLo[origin] * deg;
    range = 180 * deg;
  } else {
    static const float kStart[4] = {-90, 0, 90, 180};
    centre = rect.center();
    lo = kStart[origin] * deg;
    range = 360 * deg;
  }
  const float sweep = range * amount;
  // Counter-clockwise from lo, or clockwise from lo + range.
  const float start = clockwise ? lo + range : lo;
  const float dir = clockwise ? -1.0f : 1.0f;

  // Boundary points along the sweep: its two ends and every rect corner strictly inside it.
  std::vector<std::pair<float, Vec2>> points;
  points.push_back({0.0f, ExitPoint(rect, centre, start)});
  const Vec2 corners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
  for (Vec2 c : corners) {
    const Vec2 d = c - centre;
    if (glm::length(d) < 1e-4f) continue;
    float a = (std::atan2(d.y, d.x) - start) * dir;
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    if (a > 1e-5f && a < sweep - 1e-5f) points.push_back({a, c});
  }
  points.push_back({sweep, ExitPoint(rect, centre, start + dir * sweep)});
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const Vec2 uc = UvAt(rect, uv, centre);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i].second, b = points[i + 1].second;
    if (glm::length(a - b) < 1e-6f) continue;
    AddTriangle(stream, {centre, a, b}, {uc, UvAt(rect, uv, a), UvAt(rect, uv, b)}, color);
  }
}

}  // namespace engine::ui
