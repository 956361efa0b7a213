/*
 * Builds a flat strip of quads along a list of points, with width and colour blended by distance
 * travelled rather than by point index. PopulateMesh reads only x and y and leaves the points in
 * the space they are stored in; meshToWorld then supplies the matrix that fits useWorldSpace.
 */
#include "engine/ui/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range");
    return;
  }
  positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // An out-of-range index yields the origin silently, whereas SetPosition logs a warning.
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions[index];
}

float LineRenderer::WidthAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

Vec3 LineRenderer::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

// Without points the box has zero size at the transform's position. Otherwise it grows in x and y
// by half the width of the wider end.
Bounds LineRenderer::bounds() const {
  if (positions.empty()) return {transform().position(), Vec3(0)};
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < positionCount(); ++i) {
    lo = glm::min(lo, WorldPosition(i));
    hi = glm::max(hi, WorldPosition(i));
  }
  const float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  return Bounds::FromMinMax(lo - Vec3(pad, pad, 0), hi + Vec3(pad, pad, 0));
}

Mat4 LineRenderer::meshToWorld() const { return useWorldSpace ? Mat4(1.0f) : transform().localToWorldMatrix(); }

void LineRenderer::PopulateMesh(std::vector<UIVertex>& stream) const {
  std::vector<Vec2> pts;
  // A point within 1e-6 of the last kept one is dropped, because normalOf would divide by a zero
  // length.
  for (const Vec3& p : positions)
    if (pts.empty() || glm::length(Vec2(p) - pts.back()) > 1e-6f) pts.emplace_back(p);
  const bool closed = loop && pts.size() > 2;
  // The first point is appended again below, so a repeat of it here would give a closing segment
  // of no length.
  if (closed && glm::length(pts.front() - pts.back()) <= 1e-6f) pts.pop_back();
  if (pts.size() < 2) return;
  if (closed) pts.push_back(pts.front());
  const size_t n = pts.size();
  std::vector<float> along(n, 0.0f);
  // Points (0,0), (3,0), (3,1) give 0, 3, 4, so the middle one has t = 0.75; widths 1 to 2 make it
  // 1.75 wide.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float total = std::max(along.back(), 1e-6f);
  auto normalOf = [&](size_t i) {  // normal of segment i -> i + 1
    const Vec2 d = glm::normalize(pts[i + 1] - pts[i]);
    return Vec2(-d.y, d.x);
  };
  std::vector<Vec2> left(n), right(n);
  std::vector<Color32> colors(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 nPrev, nNext;
    // On a closed line the first and last entries coincide, so both average the closing and first
    // segments' normals and share one joint direction.
    if (i == 0) nPrev = closed ? normalOf(n - 2) : normalOf(0);
    else nPrev = normalOf(i - 1);
    if (i + 1 == n) nNext = closed ? normalOf(0) : normalOf(n - 2);
    else nNext = normalOf(i);
    Vec2 m = nPrev + nNext;
    const float len = glm::length(m);
    // Opposite normals cancel where the line doubles back, so the next segment's normal stands in.
    m = len > 1e-6f ? m / len : nNext;
    // At a right-angle turn this is about 0.707, so a width of 2 gives an offset of 1.41 instead
    // of 1; the floor of 0.5 caps it at 2.
    const float cosHalf = std::max(0.5f, glm::dot(m, nNext));  // miter limit: twice the half width
    const float t = along[i] / total;
    const float half = WidthAt(t) * 0.5f / cosHalf;
    left[i] = pts[i] + m * half;
    right[i] = pts[i] - m * half;
    colors[i] = ToColor32(Color::Lerp(startColor, endColor, t));
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const float u0 = along[i] / total, u1 = along[i + 1] / total;
    // AddQuad paints the whole quad in one colour, so its start is kept to recolour the far end;
    // this depends on the order in which AddQuad emits corners.
    const size_t first = stream.size();
    AddQuad(stream, {left[i], left[i + 1], right[i + 1], right[i]},
            {Vec2(u0, 1), Vec2(u1, 1), Vec2(u1, 0), Vec2(u0, 0)}, colors[i]);
    // Colours per end: tl and bl at point i, tr and br at point i + 1.
    stream[first + 1].color = stream[first + 2].color = stream[first + 3].color = colors[i + 1];
  }
}

ENGINE_REGISTER_TYPE(LineRenderer, "LineRenderer") {
  t.Base<Renderer>();
  t.Field("positions", &LineRenderer::positions);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("loop", &LineRenderer::loop);
  t.Field("startWidth", &LineRenderer::startWidth);
  t.Field("endWidth", &LineRenderer::endWidth);
  t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
  t.Field("startColor", &LineRenderer::startColor);
  t.Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine::ui
