/*
 * Small setters over the engine's transform and rectangle types, keeping no state of their own.
 * The axis setters take a copy of the current vector, replace one component and write the whole
 * vector back, so the other axis keeps its value.
 */
#include "foundation/extensions/TransformExtension.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Dox44::Utils {

void TransformExtension::Reset(engine::Transform& t) {
  t.SetPosition(engine::Vec3(0.0f));
  t.SetRotation(engine::Quat(1, 0, 0, 0));
  // Even the world reset writes the local scale, so a scaled parent still affects the final size.
  t.SetLocalScale(engine::Vec3(1.0f));
}

void TransformExtension::ResetLocal(engine::Transform& t) {
  t.SetLocalPosition(engine::Vec3(0.0f));
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  t.SetLocalScale(engine::Vec3(1.0f));
}

void TransformExtension::SetActive(engine::Transform& t, bool isActive) {
  // Compares the object's own flag, not its state in the hierarchy: an object hidden only by an
  // inactive parent already counts as active here.
  if (t.object().activeSelf() != isActive) t.object().SetActive(isActive);
}

void TransformExtension::SetAnchoredPositionX(engine::ui::RectTransform& rect, float v) {
  auto p = rect.anchoredPosition();
  p.x = v;
  rect.SetAnchoredPosition(p);
}

void TransformExtension::SetAnchoredPositionY(engine::ui::RectTransform& rect, float v) {
  auto p = rect.anchoredPosition();
  p.y = v;
  rect.SetAnchoredPosition(p);
}

void TransformExtension::SetSizeDeltaX(engine::ui::RectTransform& rect, float v) {
  auto s = rect.sizeDelta();
  s.x = v;
  rect.SetSizeDelta(s);
}

void TransformExtension::SetSizeDeltaY(engine::ui::RectTransform& rect, float v) {
  auto s = rect.sizeDelta();
  s.y = v;
  rect.SetSizeDelta(s);
}

}  // namespace Dox44::Utils
