#pragma once
// Alpha, interactivity and hit blocking for a whole subtree. Alpha changes only how it is drawn: an
// element at alpha 0 still takes hits unless blocksRaycasts is off.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one no longer apply below it.
  bool ignoreParentGroups = false;

  // Product of the alphas from here up to the first group that ignores its parents.
  static float EffectiveAlpha(const class SceneObject& object);
  // False when an enabled group on the way up turns interactivity (or hits) off.
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace engine::ui
