/*
 * Shows a smoke object at a given place and hides it after a delay, and measures sprites for
 * laying out animals. Each PlaySmoke call on an active object starts its own hide routine, while
 * the measurements keep no state and count a missing renderer as size 0.
 */
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

void GlobalEffects::PlaySmoke(engine::Vec3 position) {
  if (!smoke) {
    engine::Log::Warning("[balancebridge] GlobalEffects has no smoke");
    return;
  }
  smoke->transform().SetPosition(position);
  smoke->SetActive(true);
  if (sceneObject() && object().activeInHierarchy()) StartRoutine(HideLater(smoke));
}

// Static, with the reference passed by value, so the routine uses no member of the component while
// it waits.
engine::Routine GlobalEffects::HideLater(engine::Ref<engine::SceneObject> target) {
  co_await engine::Seconds(kSmokeTime);
  // Held weakly: the level may have gone with its smoke meanwhile.
  if (target) target->SetActive(false);
}

float BalanceBridgeCommonFunc::GetSpriteRendererHeight(const engine::ui::SpriteRenderer& renderer) {
  // A size of 2 at local scale 1.5 gives 3. Scales of parent objects are not included.
  return renderer.size().y * renderer.transform().localScale().y;
}
float BalanceBridgeCommonFunc::GetSpriteRendererHeight(const engine::Transform& transform) {
  auto* renderer = transform.object().GetComponent<engine::ui::SpriteRenderer>();
  return renderer ? GetSpriteRendererHeight(*renderer) : 0.0f;
}
float BalanceBridgeCommonFunc::GetSpriteRendererWidth(const engine::ui::SpriteRenderer& renderer) {
  // Starts from bounds() where the height starts from size(), so the two measure differently.
  return renderer.bounds().size().x * renderer.transform().localScale().x;
}
float BalanceBridgeCommonFunc::GetSpriteRendererWidth(const engine::Transform& transform) {
  auto* renderer = transform.object().GetComponent<engine::ui::SpriteRenderer>();
  return renderer ? GetSpriteRendererWidth(*renderer) : 0.0f;
}

}  // namespace orvo::balancebridge

ENGINE_REGISTER_TYPE(orvo::balancebridge::GlobalEffects, "GlobalEffects") {
  t.Base<engine::Behaviour>();
  t.Field("smoke", &orvo::balancebridge::GlobalEffects::smoke);
}
