#include "engine/ui/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range");
    return;
  }
  positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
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
