/*
 * Registers the end-of-clip hook by name and runs the delayed start of an animator. The starter
 * disables the animator, waits a random time from its range, then enables it.
 */
#include "foundation/motion/AnimationCompletedHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/runtime/Yielders.h"

namespace Dox44::Utils {

engine::Routine AnimatorRandomStarter::StartAsRoutine() {
  _animator = GetComponent<engine::anim::Animator>();
  if (!_animator) co_return;
  _animator->SetEnabled(false);
  co_await Yielders::Get(engine::Random::Range(_randomRange.x, _randomRange.y));
  // Fetched again after the wait, because the animator may have been destroyed in the meantime.
  if (auto* a = _animator.get()) a->SetEnabled(true);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::AnimationCompletedHelper, "Dox44.Utils.AnimationCompletedHelper") {
  t.Base<engine::Behaviour>();
  t.Method("PlayCompleted", &Dox44::Utils::AnimationCompletedHelper::PlayCompleted);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::AnimatorRandomStarter, "Dox44.Utils.AnimatorRandomStarter") {
  t.Base<engine::Behaviour>();
  t.Field("_randomRange", &Dox44::Utils::AnimatorRandomStarter::_randomRange);
}
