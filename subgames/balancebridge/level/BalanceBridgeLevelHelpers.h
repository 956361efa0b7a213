#pragma once
// Small pieces the level templates are built from: the smoke puff shown where the child just tapped or
// dropped something, and two measurements of sprites used to stack and place animals.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/SpriteRenderer.h"

namespace orvo::balancebridge {

class GlobalEffects : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> smoke;

  // Moves the smoke there and shows it for a second; each call hides it at its own second, also when a
  // later call moved it meanwhile.
  void PlaySmoke(engine::Vec3 position);

 private:
  static engine::Routine HideLater(engine::Ref<engine::SceneObject> target);
};

class BalanceBridgeCommonFunc {
 public:
  BalanceBridgeCommonFunc() = delete;
  // The drawing height under the renderer's own vertical scale, in world units; 0 without a renderer.
  static float GetSpriteRendererHeight(const engine::Transform& transform);
  static float GetSpriteRendererHeight(const engine::ui::SpriteRenderer& renderer);
  // The world bounds' width under the renderer's own horizontal scale; 0 without a renderer.
  static float GetSpriteRendererWidth(const engine::Transform& transform);
  static float GetSpriteRendererWidth(const engine::ui::SpriteRenderer& renderer);
};

}  // namespace orvo::balancebridge
