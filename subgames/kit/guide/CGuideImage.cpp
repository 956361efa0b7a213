/*
 * Draws a guide overlay's hole through material parameters and decides which pointers the overlay
 * catches. changePlace stores the hole in the fields and copies it to the material; CatchesLocal
 * reads the same fields, so what is seen and what can be touched stay in step. Both hit tests
 * settle the threshold modes first and share CatchesLocal for the rest.
 */
#include "subgames/kit/guide/CGuideImage.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace orvo::kit {

void CGuideImage::Awake() {
  engine::ui::Image::Awake();
  // The parameters need a material to land on; content normally gives the overlay's own.
  if (!material) material = engine::ui::Material::Create();
}

void CGuideImage::changePlace(engine::Vec2 pos, engine::Vec2 sz, float r) {
  _Center = pos;
  _Size = sz;
  radius = r;
  // Checked again here so that a call made before Awake, or after the material was cleared, still
  // has somewhere to write.
  if (!material) material = engine::ui::Material::Create();
  material->SetFloat(kCenterX, _Center.x);
  material->SetFloat(kCenterY, _Center.y);
  material->SetFloat(kWidth, _Size.x);
  material->SetFloat(kHeight, _Size.y);
  material->SetFloat(kLengthRate, radius);
}

bool CGuideImage::IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const {
  // The threshold comes before the conversion, so at t <= 0 even a point that cannot be converted
  // is caught.
  const float t = alphaHitTestMinimumThreshold;
  if (t <= 0) return true;
  if (t > 1) return false;
  engine::Vec2 local;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera,
                                                                            local))
    return false;
  return CatchesLocal(local);
}

bool CGuideImage::IsRaycastLocationValid(engine::Vec2 localPoint) const {
  const float t = alphaHitTestMinimumThreshold;
  if (t <= 0) return true;
  if (t > 1) return false;
  return CatchesLocal(localPoint);
}

bool CGuideImage::CatchesLocal(engine::Vec2 localPoint) const {
  const auto& rt = rectTransform();
  const engine::Rect r = rt.rect();
  const engine::Vec2 pivot = rt.pivot();
  // Local points are measured from the pivot; this moves the origin to the lower left corner. With
  // pivot 0.5 and width 800, local x 0 becomes 400.
  const engine::Vec2 fromCorner(localPoint.x + pivot.x * r.width, localPoint.y + pivot.y * r.height);
  const engine::Vec2 size = rt.sizeDelta();
  // A degenerate overlay or hole has no inside: the dark part catches everything.
  if (size.x == 0 || size.y == 0 || _Size.x == 0 || _Size.y == 0) return true;
  const float u = fromCorner.x / size.x - _Center.x;
  // The local y grows upwards while the hole's y is counted from the top, hence the 1 - ....
  const float v = 1 - fromCorner.y / size.y - _Center.y;
  // With _Size.x 0.5 and radius 0.1, a point 0.1 beside the centre gives 0.04 and is inside; 0.2
  // beside it gives 0.16 and is outside. The comparison is strict, so at radius 0 even the centre
  // is caught and the hole is closed.
  const bool inside = u * u / (_Size.x * _Size.x) + v * v / (_Size.y * _Size.y) < radius;
  return !inside;
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::CGuideImage, "CGuideImage") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::CGuideImage;
  t.Base<engine::ui::Image>();
  t.Field("_Center", &CGuideImage::_Center);
  t.Field("_Size", &CGuideImage::_Size);
  t.Field("radius", &CGuideImage::radius);
}
