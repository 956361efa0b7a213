/*
 * Turns time into a playhead position, splits that into a loop and a time inside it, eases it and
 * passes the fraction to Apply. TweenManager steps a top-level tween through Advance; SetTimeline
 * does the same for a nested one from its parent's clock. Both call Startup once, then MoveTo,
 * then FinishCompletion when the end is reached. User code run on the way may restart, complete,
 * move or kill the tween, each of which raises version_, so a step saves version_ first and stops
 * if it has changed. Play and Pause leave version_ alone, so the running step finishes.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenTime.h"

namespace engine::tween {

// An unset id gives an empty string. The ids 5 and "5" print alike but compare unequal, because
// they hold different variant types.
std::string TweenId::ToString() const {
  if (const int* number = std::get_if<int>(&value_)) return std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&value_)) return *text;
  return {};
}

// With 0.0 as the first argument, std::max turns NaN into 0 as well as negative lengths.
Tween::Tween(double duration) : duration_(std::max(0.0, duration)) {}

Tween::~Tween() = default;

// ---- settings -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  ease_ = ease;
  overshoot_ = overshootOrAmplitude;
  period_ = period;
  // EasedAt prefers a custom curve, so an old one would hide the ease chosen here.
  customEase_ = nullptr;
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  customEase_ = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  delay_ = std::max(0.0, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  // Infinity would pass the std::max below and, multiplied by a dt of 0, put NaN into the
  // playhead.
  if (!std::isfinite(scale)) {
    Warn("SetTimeScale needs a finite scale; the tween is held");
    scale = 0.0f;
  }
  timeScale_ = std::max(0.0f, scale);
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const void* target, AliveCheck alive) {
  target_ = target;
  alive_ = std::move(alive);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return *this;
}

Tween& Tween::From(bool) {
  Warn("From() has no meaning for this kind of tween");
  return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  onKill_ = std::move(callback);
  return *this;
}

Tween& Tween::AddOnComplete(TweenCallback callback) {
  // Empty callbacks are dropped. The list is not cleared on completion, so a restarted tween calls
  // its listeners again.
  if (callback) completeListeners_.push_back(std::move(callback));
  return *this;
}

// ---- control --------------------------------------------------------------------------------------

bool Tween::RefuseNested(const char* what) const {
  if (!parent_) return false;
  Warn((std::string(what) + " ignored: the tween belongs to a sequence").c_str());
  return true;
}

void Tween::Play() {
  if (killed_ || RefuseNested("Play")) return;
  playing_ = true;
}

void Tween::Pause() {
  if (killed_ || RefuseNested("Pause")) return;
  playing_ = false;
}

void Tween::TogglePause() {
  if (playing_)
    Pause();
  else
    Play();
}

// started_ stays set, so the start values captured the first time are kept and onStart_ does not
// fire again.
void Tween::Restart(bool includeDelay) {
  if (killed_ || RefuseNested("Restart")) return;
  if (!TargetAlive()) return Die();
  ++version_;
  complete_ = false;
  playing_ = true;
  delayElapsed_ = includeDelay ? 0.0 : delay_;
  delayDone_ = !includeDelay;
  position_ = 0.0;
  completedLoops_ = 0;
  if (started_) Rewind();
}

void Tween::Complete(bool withCallbacks) {
  if (killed_ || complete_ || RefuseNested("Complete")) return;
  if (loops_ < 0) {
    Log::Debug("Tween: Complete() has no effect on infinite loops");
    return;
  }
  if (!TargetAlive()) return Die();
  // Read after the increment, so the check below reacts only to calls made by callbacks during
  // MoveTo.
  const std::uint64_t version = ++version_;
  delayElapsed_ = delay_;
  delayDone_ = true;
  // Start values must be captured before the jump can apply the end value; onStart_ stays silent.
  if (!started_) Startup(false);
  MoveTo(FullDuration(), withCallbacks);
  if (version != version_ || complete_) return;
  FinishCompletion(true);
}

void Tween::Kill(bool complete) {
  if (killed_ || RefuseNested("Kill")) return;
  if (complete) {
    // Checked here too, because Complete() returns before its own check when the tween is already
    // complete or loops forever.
    if (!TargetAlive()) return Die();
    Complete();
    // With auto-kill, Complete() has already killed the tween and fired onKill_. Otherwise, as
    // with infinite loops, the kill follows below.
    if (killed_) return;
  }
  KillInternal(true);
}

// Update and step callbacks stay silent, but newly reaching the end still fires onComplete_ and
// the listeners. Moving back from the end clears complete_, so the tween can complete again.
void Tween::Goto(double time, bool andPlay) {
  if (killed_ || RefuseNested("Goto")) return;
  if (!TargetAlive()) return Die();
  const std::uint64_t version = ++version_;
  delayElapsed_ = delay_;
  delayDone_ = true;
  if (!started_) Startup(false);
  playing_ = andPlay;
  const bool atEnd = MoveTo(time, false);
  if (version != version_) return;
  if (!atEnd)
    complete_ = false;
  else if (!complete_)
    FinishCompletion(true);
}

double Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0.0) return position_;
  return Split(position_).second;
}

double Tween::Duration(bool includeLoops) const { return includeLoops ? FullDuration() : duration_; }

TweenHandle Tween::Handle() { return TweenHandle(*this); }

// ---- playback -------------------------------------------------------------------------------------

double Tween::FullDuration() const {
  // Tested before the loop count, so an instant tween has length 0 and ends on its first step even
  // with infinite loops.
  if (duration_ <= 0.0) return 0.0;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return duration_ * loops_;
}

// With a duration of 2 and 3 loops, position 3 gives loop 1 at time 1, position 4 gives loop 1 at
// time 2, and position 6 gives loop 2 at time 2. An instant tween reports its last loop, or loop 0
// when it loops forever.
std::pair<int, double> Tween::Split(double position) const {
  if (duration_ <= 0.0) return {std::max(loops_, 1) - 1, 0.0};
  if (position >= FullDuration()) return {loops_ - 1, duration_};
  const double loop = std::floor(position / duration_);
  // Exactly on a boundary the loop just finished is shown at its end; the next one begins after it.
  if (loop > 0.0 && position == loop * duration_) return {static_cast<int>(loop) - 1, duration_};
  return {static_cast<int>(loop), position - loop * duration_};
}

// Unlike Split, a boundary counts as passed: with a duration of 2, position 4 means 2 completed
// loops while Split still shows loop 1.
int Tween::LoopsCompletedAt(double position) const {
  if (duration_ <= 0.0) return std::max(loops_, 1);
  if (position >= FullDuration()) return loops_;
  return static_cast<int>(std::floor(position / duration_));
}

// Divides by duration_, so Render handles instant tweens itself and never calls this for them.
float Tween::EasedAt(double time) const {
  if (customEase_) return customEase_(static_cast<float>(std::clamp(time / duration_, 0.0, 1.0)));
  return EaseEvaluate(ease_, static_cast<float>(time), static_cast<float>(duration_), overshoot_, period_);
}

void Tween::Apply(float, int) {}

void Tween::Render(double, double position, bool) {
  const auto [loop, time] = Split(position);
  // A backward loop runs the same ease in reverse: with a duration of 2, time 0.5 is eased as 1.5.
  // An instant Yoyo tween with 2 loops therefore lands on its start value.
  const bool backward = Backward(loop);
  float eased;
  if (duration_ <= 0.0)
    eased = backward ? 0.0f : 1.0f;
  else
    eased = EasedAt(backward ? duration_ - time : time);
  Apply(eased, loopType_ == LoopType::Incremental ? loop : 0);
}

void Tween::Rewind() { Render(position_, 0.0, false); }

bool Tween::MoveTo(double position, bool fire) {
  const double full = FullDuration();
  position = SnapTime(std::clamp(position, 0.0, full), duration_, full);
  const double previous = position_;
  const int loopsBefore = completedLoops_;
  // The playhead and loop count are stored before Render, so user code called from there already
  // reads the new state.
  position_ = position;
  completedLoops_ = LoopsCompletedAt(position);
  const std::uint64_t version = version_;
  Render(previous, position, fire);
  const bool atEnd = position >= full;
  if (!fire || version != version_) return atEnd;
  Fire(onUpdate_);
  // A huge step over a short looping tween reports a bounded number of steps.
  const int steps = std::min(completedLoops_ - loopsBefore, 1000);
  // With a duration of 0.5, a step from 0 to 2 fires this four times. A move backwards gives a
  // negative count and fires nothing.
  for (int i = 0; i < steps && version == version_; ++i) Fire(onStepComplete_);
  return atEnd;
}

void Tween::Startup(bool fire) {
  // Set first, so a control call made from OnStartup or onStart_ does not start the tween a second
  // time.
  started_ = true;
  OnStartup();
  if (fire) Fire(onStart_);
}

void Tween::Advance(double dt) {
  dt *= timeScale_;
  if (!delayDone_) {
    delayElapsed_ += dt;
    // The tolerance lets a sum of steps that falls just short of the delay through rounding count
    // as reaching it.
    if (delayElapsed_ + kTimeEpsilon < delay_) return;
    // Time beyond the delay is played at once: with a delay of 1, 0.9 waited and a dt of 0.25, the
    // tween starts 0.15 in.
    dt = std::max(0.0, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
    delayDone_ = true;
  }
  const std::uint64_t version = version_;
  if (!started_) {
    Startup(true);
    if (version != version_) return;
  }
  const bool atEnd = MoveTo(position_ + dt, true);
  if (version != version_) return;
  if (atEnd) FinishCompletion(true);
}

void Tween::SetTimeline(double time, bool fire) {
  if (killed_) return;
  // Capping makes later times equal: with a delay of 1 and a length of 2, times 5 and 7 both
  // become 3, so the second call returns below without rendering again.
  time = std::min(time, delay_ + FullDuration());
  if (time == timeline_) return;
  timeline_ = time;
  if (time + kTimeEpsilon < delay_) {
    // Back before its own delay: show the start again.
    if (started_ && (position_ > 0.0 || complete_)) {
      MoveTo(0.0, false);
      complete_ = false;
    }
    return;
  }
  const std::uint64_t version = version_;
  if (!started_) {
    Startup(fire);
    if (version != version_) return;
  }
  // Within the tolerance, time can lie slightly below the delay, hence the floor at 0.
  const bool atEnd = MoveTo(std::max(0.0, time - delay_), fire);
  if (version != version_) return;
  if (!atEnd)
    complete_ = false;
  else if (!complete_)
    FinishCompletion(fire);
}

void Tween::FinishCompletion(bool fire) {
  // Set before the callbacks, so a Complete() call from one of them returns at once.
  complete_ = true;
  const std::uint64_t version = version_;
  if (fire) {
    Fire(onComplete_);
    // Copied: a listener may add another.
    const std::vector<TweenCallback> listeners = completeListeners_;
    for (const TweenCallback& listener : listeners) Fire(listener);
  }
  // A callback that restarted the tween keeps it from being auto-killed. The check comes after the
  // loop, so the listeners are still called.
  if (version != version_ || killed_) return;
  // A nested tween stays alive, since its parent's clock may move back and play it again.
  if (!parent_ && autoKill_) KillInternal(true);
}

void Tween::KillInternal(bool fire) {
  if (killed_) return;
  // Set before any callback, so a second kill from onKill_ returns early and onKill_ fires once.
  // The object itself stays in memory until its owners let go.
  killed_ = true;
  ++version_;
  playing_ = false;
  OnKilled();
  if (fire) Fire(onKill_);
}

// One failing callback does not stop the step or the remaining listeners. Exceptions from getters,
// setters or eases do not pass through here; during an update they reach TweenManager::Update,
// which kills the tween.
void Tween::Fire(const TweenCallback& callback) const {
  if (!callback) return;
  // Copied: the callback may replace itself on this tween.
  const TweenCallback run = callback;
  try {
    run();
  } catch (const std::exception& error) {
    Log::Error(Describe() + ": callback failed: " + error.what());
  } catch (...) {
    Log::Error(Describe() + ": callback failed with an unknown exception");
  }
}

std::string Tween::Describe() const { return id_.IsSet() ? "Tween '" + id_.ToString() + "'" : "Tween"; }

void Tween::Warn(const char* what) const { Log::Warning(Describe() + ": " + what); }

// ---- handle ---------------------------------------------------------------------------------------

TweenHandle::TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}

// The lock ends on return, so use the pointer at once; a later update may free a killed tween.
Tween* TweenHandle::Get() const {
  const std::shared_ptr<Tween> tween = tween_.lock();
  // The manager or a sequence keeps the tween alive; the handle never extends its life.
  return tween && tween->IsActive() ? tween.get() : nullptr;
}

// Bypasses Get(), so a tween that completed and was auto-killed still reports true until it is
// freed, then false.
bool TweenHandle::IsComplete() const {
  const std::shared_ptr<Tween> tween = tween_.lock();
  return tween && tween->IsComplete();
}

// An empty handle counts as done. Restarting a kept tween makes this false again.
bool TweenHandle::IsDone() const {
  const std::shared_ptr<Tween> tween = tween_.lock();
  return !tween || !tween->IsActive() || tween->IsComplete();
}

void TweenHandle::Kill(bool complete) const {
  if (Tween* tween = Get()) tween->Kill(complete);
}

void TweenHandle::Complete() const {
  if (Tween* tween = Get()) tween->Complete();
}

void TweenHandle::Pause() const {
  if (Tween* tween = Get()) tween->Pause();
}

void TweenHandle::Play() const {
  if (Tween* tween = Get()) tween->Play();
}

// The predicate copies the handle, which is weak, so waiting does not keep the tween alive.
std::function<bool()> WaitForCompletion(TweenHandle handle) {
  return [handle] { return handle.IsDone(); };
}

}  // namespace engine::tween
