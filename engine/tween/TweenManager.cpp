/*
 * Builds tweens, keeps them in one list, and on each Update advances the top-level ones that are
 * playing. Factories go through Create, which only appends, and group controls go through Each,
 * which pairs a matcher with an action. A kill merely marks a tween; RemoveDead erases it after
 * the update loop, along with tweens a sequence has taken over. Between updates the list can
 * therefore hold dead or nested entries, and its readers must filter them out.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine::tween {

TweenManager::TweenManager(std::uint32_t seed) : random_(seed) {}

TweenManager::~TweenManager() = default;

// The returned reference is meant for chaining settings. Once the tween is killed, an update may
// free it, so keep a TweenHandle for later use.
Tween& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                        double duration) {
  return Create<ValueTween<float>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                        double duration) {
  return Create<ValueTween<Vec2>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                        double duration) {
  return Create<ValueTween<Vec3>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end,
                        double duration) {
  return Create<ValueTween<Vec4>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                        double duration) {
  return Create<ValueTween<Color>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                        double duration) {
  return Create<ValueTween<Quat>>(std::move(getter), std::move(setter), end, duration);
}

Tween& TweenManager::Rotate(std::function<float()> getter, std::function<void(float)> setter,
                            float endDegrees, double duration, RotateMode mode) {
  return Create<RotationTween<float>>(std::move(getter), std::move(setter), endDegrees, duration, mode);
}

Tween& TweenManager::Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endDegrees,
                            double duration, RotateMode mode) {
  return Create<RotationTween<Vec3>>(std::move(getter), std::move(setter), endDegrees, duration, mode);
}

// The getter returns a constant, so an ordinary value tween does the work without a target to
// read.
Tween& TweenManager::Float(float from, float to, double duration, std::function<void(float)> onValue) {
  return Create<ValueTween<float>>([from] { return from; }, std::move(onValue), to, duration);
}

// The sequence has no children; only its delay and its completion matter. Even with a delay of 0
// the callback waits for an Update and does not run inside this call.
Tween& TweenManager::DelayedCall(double delay, TweenCallback callback) {
  return Create<Sequence>().SetDelay(delay).OnComplete(std::move(callback));
}

Tween& TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
                           Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  // Drawing at creation means that, for a given seed, the order of Shake calls decides each
  // pattern, not the order in which the tweens start.
  auto offsets = ShakeTween::ShakeOffsets(random_, duration, strength, vibrato, randomness, fadeOut);
  return Create<ShakeTween>(std::move(getter), std::move(setter), std::move(offsets), duration)
      .SetSnapping(snapping);
}

Tween& TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
                           float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  return Shake(std::move(getter), std::move(setter), duration, Vec3(strength), vibrato, randomness, snapping,
               fadeOut);
}

Tween& TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                           double duration, int vibrato, float elasticity) {
  // Takes nothing from random_, so adding a punch does not change the shakes created after it.
  auto offsets = ShakeTween::PunchOffsets(punch, duration, vibrato, elasticity);
  return Create<ShakeTween>(std::move(getter), std::move(setter), std::move(offsets), duration);
}

Tween& TweenManager::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          std::vector<Vec3> waypoints, double duration, PathType type, int resolution) {
  return Create<PathTween>(std::move(getter), std::move(setter), std::move(waypoints), duration, type,
                           resolution);
}

Sequence& TweenManager::CreateSequence() { return Create<Sequence>(); }

void TweenManager::Update(double scaledDt, double unscaledDt) {
  // A nested update would advance tweens twice in a frame, and its RemoveDead would shift the list
  // under the outer loop's index.
  if (updating_) {
    Log::Error("TweenManager::Update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  // Tweens added by callbacks land past `count` and wait for the next update.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // A callback may grow the list and move its pointers, but the tween itself stays where it is,
    // so this reference holds. Nothing is erased until the loop ends.
    Tween& tween = *tweens_[i];
    // Tested at each step, because an earlier tween's callback may have killed this one or put it
    // in a sequence.
    if (!tween.IsActive() || tween.IsNested()) continue;
    // Comes before the playing test, so paused tweens and completed ones that were kept also die
    // when their target is gone.
    if (!tween.TargetAlive()) {
      tween.Die();
      continue;
    }
    if (!tween.IsPlaying()) continue;
    try {
      // This picks only the clock; Advance still multiplies by the tween's own time scale.
      tween.Advance(tween.UsesUnscaledTime() ? unscaledDt : scaledDt);
    } catch (const std::exception& error) {
      Log::Error(tween.Describe() + " failed and was killed: " + error.what());
      // Tween callbacks catch their own exceptions, so what arrives here comes from elsewhere in
      // the step, such as a getter or setter. The tween dies without onKill_, and the others still
      // advance.
      tween.Die();
    } catch (...) {
      Log::Error(tween.Describe() + " failed and was killed");
      tween.Die();
    }
  }
  updating_ = false;
  RemoveDead();
}

// Erasing drops only this list's share of the ownership. Runs at the end of Update, so a tween
// killed between frames stays listed until then.
void TweenManager::RemoveDead() {
  // Nested tweens now belong to their sequence.
  std::erase_if(tweens_,
                [](const std::shared_ptr<Tween>& tween) { return !tween->IsActive() || tween->IsNested(); });
}

// Works from inside a tween callback too, as it does not look at updating_. Tweens whose target is
// gone die silently and are not counted.
template <class Match, class Action>
int TweenManager::Each(Match match, Action action) {
  int touched = 0;
  // Only the tweens that existed when the call began: a callback run by the action (a kill callback that
  // starts a replacement) may add tweens, and those are not part of this call. By index and with a held
  // reference, because those additions can move the list.
  const size_t count = tweens_.size();
  // The second test covers an action whose callback runs Update and so shortens the list.
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    const std::shared_ptr<Tween> tween = tweens_[i];
    if (!tween->IsActive() || tween->IsNested() || !match(*tween)) continue;
    if (!tween->TargetAlive()) {
      tween->Die();
      continue;
    }
    action(*tween);
    // Counts calls, not effects: completing an infinite loop changes nothing but still counts.
    ++touched;
  }
  return touched;
}

namespace {

// Tweens without a target store null, so a null key would otherwise match them all.
auto ByTarget(const void* target) {
  return [target](const Tween& tween) { return target != nullptr && tween.Target() == target; };
}

// Holds the id by reference, so the matcher must not outlive the call that made it. An unset id
// matches nothing, not even tweens without an id.
auto ById(const TweenId& id) {
  return [&id](const Tween& tween) { return id.IsSet() && tween.Id() == id; };
}

auto Any() {
  return [](const Tween&) { return true; };
}

auto Killer(bool complete) {
  return [complete](Tween& tween) { tween.Kill(complete); };
}

// Plain one-argument functions fit the action Each expects. This one leaves withCallbacks false,
// so a sequence does not fire the callbacks it jumps over.
void CompleteOne(Tween& tween) { tween.Complete(); }
void PauseOne(Tween& tween) { tween.Pause(); }
void PlayOne(Tween& tween) { tween.Play(); }

}  // namespace

// With `complete`, tweens that loop forever have no end to jump to and are simply killed.
int TweenManager::KillAll(bool complete) { return Each(Any(), Killer(complete)); }
int TweenManager::Kill(const void* target, bool complete) { return Each(ByTarget(target), Killer(complete)); }
int TweenManager::Kill(const TweenId& id, bool complete) { return Each(ById(id), Killer(complete)); }
int TweenManager::Complete(const void* target) { return Each(ByTarget(target), CompleteOne); }
int TweenManager::Complete(const TweenId& id) { return Each(ById(id), CompleteOne); }
int TweenManager::Pause(const void* target) { return Each(ByTarget(target), PauseOne); }
int TweenManager::Pause(const TweenId& id) { return Each(ById(id), PauseOne); }
int TweenManager::Play(const void* target) { return Each(ByTarget(target), PlayOne); }
int TweenManager::Play(const TweenId& id) { return Each(ById(id), PlayOne); }
// Affects only tweens that exist now; one created afterwards starts out playing.
int TweenManager::PauseAll() { return Each(Any(), PauseOne); }
// Also resumes tweens that were paused one by one, since no record is kept of who paused them.
int TweenManager::PlayAll() { return Each(Any(), PlayOne); }

// Includes paused tweens and completed ones kept with auto-kill off.
int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(
      tweens_.begin(), tweens_.end(),
      [](const std::shared_ptr<Tween>& tween) { return tween->IsActive() && !tween->IsNested(); }));
}

// A tween still waiting out its delay counts as playing; a completed one does not.
int TweenManager::PlayingCount() const {
  return static_cast<int>(std::count_if(
      tweens_.begin(), tweens_.end(),
      [](const std::shared_ptr<Tween>& tween) { return tween->IsPlaying() && !tween->IsNested(); }));
}

// True for paused or completed tweens as well, as long as they have not been killed. A target used
// only inside a sequence is not found.
bool TweenManager::IsTweening(const void* target) const {
  return target && std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<Tween>& tween) {
           return tween->IsActive() && !tween->IsNested() && tween->Target() == target;
         });
}

}  // namespace engine::tween
