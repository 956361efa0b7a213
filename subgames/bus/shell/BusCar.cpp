/*
 * Looks up a car's parts and runs its visible effects: the highlight, the star burst and the
 * shake. Awake stores the highlight child and the animator, and Start then hides the highlight
 * through that stored reference, so it relies on Awake having run. A car that lacks one of these
 * parts skips that effect, and the shake also logs a warning.
 */
#include "subgames/bus/shell/BusCar.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/animation/SkeletonControl.h"

namespace orvo::bus {

engine::Ref<engine::SceneObject> BusCar::Child(const char* name) {
  engine::Transform* child = transform().Find(name);
  return engine::Ref<engine::SceneObject>(child == nullptr ? nullptr : &child->object());
}

void BusCar::Awake() {
  alpha_ = Child("Alpha");
  ani_ = engine::Ref<engine::anim::Animator>(sceneObject()->GetComponent<engine::anim::Animator>());
}

void BusCar::Start() {
  ShowAlpha(false);
  if (auto* star = SmallBoomStarSkeletonControl.get()) star->sceneObject()->SetActive(false);
}

engine::ui::Button* BusCar::Button() const { return sceneObject()->GetComponent<engine::ui::Button>(); }

void BusCar::ShowAlpha(bool shown) {
  if (auto* alpha = alpha_.get()) alpha->SetActive(shown);
}

void BusCar::PlaySkeleton() {
  auto* star = SmallBoomStarSkeletonControl.get();
  if (star == nullptr) return;
  // Start switched this object off, so it has to be active again before the clip is played on it.
  star->sceneObject()->SetActive(true);
  star->SkeletonPlay(0, "animation", false);
}

void BusCar::PlayErrorAnimator() {
  if (auto* ani = ani_.get()) {
    ani->SetTrigger("Play");
  } else {
    engine::Log::Warning("[bus] car " + std::to_string(CarID) + " has no animator to shake");
  }
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::BusCar, "BusCar") {
  using T = orvo::bus::BusCar;
  t.Base<engine::Behaviour>();
  // The highlight and the animator are not registered, because Awake finds them.
  t.Field("CarID", &T::CarID);
  t.Field("SmallBoomStarSkeletonControl", &T::SmallBoomStarSkeletonControl);
}
