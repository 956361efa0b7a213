/*
 * Creates tweens on the current tween system and ties them to an owner through BindTo, which sets
 * the kill key and the alive check; a null owner leaves the tween unbound.
 */
#include "engine/tween/ObjectTweens.h"

namespace engine::tween {

Tween& BindTo(Tween& tween, Object* owner) {
  if (!owner) return tween;
  Ref<Object> ref(owner);
  return tween.SetTarget(TweenKey(owner), [ref] { return static_cast<bool>(ref); });
}

Tween& Float(Object* owner, float from, float to, double duration, std::function<void(float)> onValue) {
  Ref<Object> ref(owner);
  // ref is empty both for no owner and for a destroyed one, so owned tells them apart: without an
  // owner the values are still delivered.
  auto guarded = [ref, owned = owner != nullptr, onValue = std::move(onValue)](float value) {
    if (!owned || ref) onValue(value);
  };
  return BindTo(TweenSystem::Manager().Float(from, to, duration, std::move(guarded)), owner);
}

Tween& DelayedCall(Object* owner, double delay, TweenCallback callback) {
  return BindTo(TweenSystem::Manager().DelayedCall(delay, std::move(callback)), owner);
}

Sequence& CreateSequence(Object* owner) {
  Sequence& sequence = TweenSystem::Manager().CreateSequence();
  BindTo(sequence, owner);
  return sequence;
}

}  // namespace engine::tween
