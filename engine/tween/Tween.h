#pragma once
// The timed core shared by every tween and sequence: settings, callbacks, loops and playback control.
// Tweens are created by a TweenManager, which owns them and advances them with an explicit dt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
  Restart,      // every loop plays from the start value again
  Yoyo,         // odd loops play backwards
  Incremental,  // every loop continues from where the previous one ended
};

// Group key for control by id: nothing, an integer or a string.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int value) : value_(value) {}                       // NOLINT(google-explicit-constructor)
  TweenId(std::string value) : value_(std::move(value)) {}    // NOLINT(google-explicit-constructor)
  TweenId(const char* value) : value_(std::string(value)) {}  // NOLINT(google-explicit-constructor)
  bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
  std::string ToString() const;
  bool operator==(const TweenId&) const = default;

 private:
  std::variant<std::monostate, int, std::string> value_;
};

using TweenCallback = std::function<void()>;
// Returns false once the tween's target is gone; the tween then dies without any callback.
using AliveCheck = std::function<bool()>;

class Sequence;
class TweenHandle;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // `duration` is the length of one loop in seconds; 0 makes an instant tween.
  explicit Tween(double duration);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings. Change them before the tween starts playing; they return the tween for chaining.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
  Tween& SetEase(EaseFunction curve);
  Tween& SetDelay(double seconds);
  // `loops` -1 loops forever; 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value counts as an offset from the value at start.
  Tween& SetRelative(bool relative = true);
  // True: advanced by unscaled time, untouched by the time scale.
  Tween& SetUpdate(bool unscaledTime);
  // Multiplies the time this tween or sequence advances by (its delay included), from its next step; it
  // may change while playing (0 holds it, a negative scale counts as 0, one that is not finite holds it with
  // a warning). The global time scale still applies
  // unless the tween runs on unscaled time. A tween inside a sequence follows the sequence's clock and
  // its own scale is not used.
  Tween& SetTimeScale(float scale);
  Tween& SetId(TweenId id);
  // `target` is only a key for control by target; `alive` (optional) tells whether it still exists.
  Tween& SetTarget(const void* target, AliveCheck alive = {});
  // Default true: a completed tween is killed. False keeps it for Restart/Goto.
  Tween& SetAutoKill(bool autoKill);
  // Values are rounded to whole numbers before they are set.
  Tween& SetSnapping(bool snapping);
  // Plays from the end value to the current one; the end value is applied at once.
  virtual Tween& From(bool relative = false);

  // Callbacks; each setter replaces the previous one. AddOnComplete keeps a list, for waiters.
  Tween& OnStart(TweenCallback callback);
  Tween& OnUpdate(TweenCallback callback);
  Tween& OnStepComplete(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);
  Tween& OnKill(TweenCallback callback);
  Tween& AddOnComplete(TweenCallback callback);

  // Control. Tweens nested in a sequence are controlled through the sequence only.
  void Play();
  void Pause();
  void TogglePause();
  // Back to the start and playing; the delay is waited again when `includeDelay`.
  void Restart(bool includeDelay = true);
  // Jumps to the end and runs completion (then kills, with auto-kill). No effect on infinite loops.
  // `withCallbacks`: a sequence also fires the callbacks it jumps over.
  void Complete(bool withCallbacks = false);
  // Stops for good. A kill never runs completion; `complete` completes first.
  void Kill(bool complete = false);
  // Jumps to `time` (seconds from the start, loops included, delay excluded) without callbacks;
  // reaching the end completes the tween.
  void Goto(double time, bool andPlay = false);

  // State.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsStarted() const { return started_; }
  bool IsNested() const { return parent_ != nullptr; }
  double Elapsed(bool includeLoops = true) const;
  // Infinity for infinite loops when `includeLoops`.
  double Duration(bool includeLoops = true) const;
  double Delay() const { return delay_; }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  int CompletedLoops() const { return completedLoops_; }
  bool IsRelative() const { return relative_; }
  bool UsesUnscaledTime() const { return unscaled_; }
  float TimeScale() const { return timeScale_; }
  bool IsSnapping() const { return snapping_; }
  bool AutoKill() const { return autoKill_; }
  const TweenId& Id() const { return id_; }
  const void* Target() const { return target_; }
  bool TargetAlive() const { return !alive_ || alive_(); }

  TweenHandle Handle();

 protected:
  // Captures start values, the first time the tween plays after its delay.
  virtual void OnStartup() {}
  // Applies the value at eased fraction `eased` of one loop; `increments` counts completed
  // incremental loops.
  virtual void Apply(float eased, int increments);
  // Shows the tween at `position` (loops included), coming from `previous`.
  virtual void Render(double previous, double position, bool fire);
  // Puts everything back at the start before a restart.
  virtual void Rewind();
  virtual void OnKilled() {}

  double LoopDuration() const { return duration_; }
  void SetLoopDuration(double seconds) { duration_ = seconds; }
  double FullDuration() const;
  bool Backward(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
  // Which loop `position` falls in, and the time inside it.
  std::pair<int, double> Split(double position) const;
  // Bumped by every control call, so a step notices when a callback took over the tween.
  std::uint64_t Version() const { return version_; }
  // Runs a callback; an exception is logged and swallowed.
  void Fire(const TweenCallback& callback) const;
  void Warn(const char* what) const;
  // "Tween" or "Tween 'id'", for log lines.
  std::string Describe() const;

 private:
  friend class TweenManager;
  friend class Sequence;

  // Top-level step by dt.
  void Advance(double dt);
  // Nested step: `time` is on the parent's clock relative to this tween's insertion, own delay included.
  void SetTimeline(double time, bool fire);
  // Moves the playhead; true when it is at the end.
  bool MoveTo(double position, bool fire);
  void Startup(bool fire);
  void FinishCompletion(bool fire);
  void KillInternal(bool fire);
  void Die() { KillInternal(false); }
  int LoopsCompletedAt(double position) const;
  float EasedAt(double time) const;
  bool RefuseNested(const char* what) const;

  double duration_;
  double delay_ = 0.0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0.0f;
  EaseFunction customEase_;
  bool relative_ = false;
  bool unscaled_ = false;
  float timeScale_ = 1.0f;
  bool autoKill_ = true;
  bool snapping_ = false;
  TweenId id_;
  const void* target_ = nullptr;
  AliveCheck alive_;

  TweenCallback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  std::vector<TweenCallback> completeListeners_;

  double delayElapsed_ = 0.0;
  bool delayDone_ = false;
  double position_ = 0.0;
  double timeline_ = -1.0;  // last nested time; -1 before the parent first reached it
  int completedLoops_ = 0;
  bool started_ = false;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  std::uint64_t version_ = 0;
  Sequence* parent_ = nullptr;
};

// A weak reference to a tween: safe to keep after the tween is killed and freed.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tween& tween);  // NOLINT(google-explicit-constructor): `TweenHandle h = manager.To(...)`

  // Null once the tween is killed or freed.
  Tween* Get() const;
  bool IsActive() const { return Get() != nullptr; }
  bool IsComplete() const;
  // Completed, killed or gone: what a waiter waits for.
  bool IsDone() const;
  void Kill(bool complete = false) const;
  void Complete() const;
  void Pause() const;
  void Play() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::weak_ptr<Tween> tween_;
};

// Predicate for "wait until": true once the tween has completed or is no longer active.
std::function<bool()> WaitForCompletion(TweenHandle handle);

}  // namespace engine::tween
