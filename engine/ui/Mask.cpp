/*
 * Decides whether a pointer ray may reach a mask's descendants, by meeting the ray with the
 * rectangle's plane in local space. Both mask types share InsideRect and differ only in padding.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
bool InsideRect(const Transform& t, const Ray& ray, const Vec4& padding) {
  auto* rt = dynamic_cast<const RectTransform*>(&t);
  // Without a RectTransform there is no rectangle to clip to, so every ray passes.
  if (!rt) return true;
  auto p = RectTransformUtility::IntersectLocalPlane(rt->CachedWorldToLocal(), ray);
  if (!p) return false;
  Rect r = rt->rect();
  // Left 10 and right 20 turn a width of 100 into 70, starting 10 further in.
  r = Rect(r.x + padding.x, r.y + padding.y, r.width - padding.x - padding.z, r.height - padding.y - padding.w);
  return r.Contains(Vec2(*p));
}
}  // namespace

bool Mask::ClipAllows(const Ray& ray) const { return InsideRect(transform(), ray, Vec4(0)); }
bool RectMask2D::ClipAllows(const Ray& ray) const { return InsideRect(transform(), ray, padding); }

ENGINE_REGISTER_TYPE(Mask, "Mask") {
  t.Base<Behaviour>();
  t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

ENGINE_REGISTER_TYPE(RectMask2D, "RectMask2D") {
  t.Base<Behaviour>();
  t.Field("padding", &RectMask2D::padding);
  t.Field("softness", &RectMask2D::softness);
}

}  // namespace engine::ui
