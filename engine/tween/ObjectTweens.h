#pragma once
// Tweens bound to a scene object's lifetime, for any value reached through a getter and a setter.
// The owner is held by Ref: once it is destroyed the tween dies at the next step without a callback and
// the setter is never called again. Killing by the owner (KillTweens) reaches these tweens.
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

// Binds an existing tween (a sequence, a Float, a DelayedCall, ...) to `owner`: key and alive check.
Tween& BindTo(Tween& tween, Object* owner);

// Value tween of T in {float, Vec2, Vec3, Vec4, Color, Quat} from the value read when the tween starts
// to `end`, created on the current runtime's tween system.
template <class T>
Tween& To(Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end, double duration) {
  Ref<Object> ref(owner);
  auto guarded = [ref, setter = std::move(setter)](T value) {
    if (ref) setter(value);
  };
  Tween& tween = TweenSystem::Manager().To(std::move(getter), std::function<void(T)>(std::move(guarded)),
                                           end, duration);
  return BindTo(tween, owner);
}

// The same for a property of a component (or any object) held by Ref: `get(C&) -> V`, `set(C&, V)`.
//   To<float>(Ref<CanvasGroup>(group), [](CanvasGroup& g) { return g.alpha(); },
//             [](CanvasGroup& g, float a) { g.SetAlpha(a); }, 0.0f, 0.3);
template <class V, class C, class Get, class Set>
Tween& To(const Ref<C>& owner, Get get, Set set, V end, double duration) {
  return To<V>(
      owner.get(),
      std::function<V()>([owner, get] {
        C* target = owner.get();
        return target ? static_cast<V>(get(*target)) : V{};
      }),
      std::function<void(V)>([owner, set](V value) {
        if (C* target = owner.get()) set(*target, value);
      }),
      end, duration);
}

// Only the alpha of a colour property (graphics, texts, sprites): `get(C&) -> Color`, `set(C&, Color)`.
template <class C, class Get, class Set>
Tween& FadeAlpha(const Ref<C>& owner, Get get, Set set, float endAlpha, double duration) {
  return To<float>(
      owner, [get](C& target) { return static_cast<Color>(get(target)).a; },
      [get, set](C& target, float alpha) {
        Color color = get(target);
        color.a = alpha;
        set(target, color);
      },
      endAlpha, duration);
}

// A plain float from `from` to `to`, bound to `owner`.
Tween& Float(Object* owner, float from, float to, double duration, std::function<void(float)> onValue);

// Runs `callback` after `delay` seconds unless `owner` is gone by then.
Tween& DelayedCall(Object* owner, double delay, TweenCallback callback);

// A sequence bound to `owner`: destroying it kills the whole sequence silently.
Sequence& CreateSequence(Object* owner = nullptr);

}  // namespace engine::tween
