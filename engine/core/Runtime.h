#pragma once
// The runtime: owns scenes, time, the routine scheduler, the per-library systems, and runs frames.
//
// Runtime::Step(dt) runs one frame in these phases:
//   1 time        2 input        3 fixed steps (FixedUpdate, systems' physics step, fixed-step routines)
//   4 Start/Update               5 delayed calls, then routines waiting for frames, seconds, conditions
//   6 animation (systems)        7 LateUpdate, systems' late work     8 render (window only)
//   9 end-of-frame routines and callbacks    10 deferred destroys, then pending scene switches
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
struct FrameCalls;
class SceneObject;
class AssetProvider;
class Runtime;

// Marks an engine callback as running (a behaviour hook, a pointer handler, a routine step). An object or
// component destroyed immediately while one runs is detached at once (hooks run, inactive, out of every
// list, query and hit test) and its memory is freed when the outermost running callback returns, so the
// code after the destroy call may still touch `this`.
class CallbackScope {
 public:
  CallbackScope() { ++depth_; }
  ~CallbackScope() {
    if (--depth_ == 0 && freePending_) FreeDetached();
  }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;
  static bool Running() { return depth_ > 0; }

 private:
  friend class Runtime;
  static void FreeDetached();
  static inline thread_local int depth_ = 0;
  static inline thread_local bool freePending_ = false;
};

class Scheduler {
 public:
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(const Behaviour* owner);
  void StopOwnedByObject(const SceneObject* obj);
  size_t LiveCount() const;

  // Phase passes.
  void RunFixedPass();
  void RunFramePass();
  void RunEndOfFramePass();
  void Compact();

  // Internal, for waits and tasks.
  void SetWait(detail::CoroContext* ctx, detail::WaitSpec spec, std::coroutine_handle<> resume);
  std::shared_ptr<detail::CoroContext> NewContext(bool isTask);
  void OnContextFinished(detail::CoroContext* ctx);
  void Resume(const std::shared_ptr<detail::CoroContext>& ctx);
  void KillAll();

  int64_t fixedCount = 0;
  int64_t eofCount = 0;

 private:
  bool Ready(const detail::CoroContext& c, int pass) const;
  void Kill(const std::shared_ptr<detail::CoroContext>& ctx);
  void Finish(const std::shared_ptr<detail::CoroContext>& ctx);
  void ResumeWaitersOf(const std::shared_ptr<detail::CoroContext>& ctx);
  void RunPass(int pass);
  std::vector<std::shared_ptr<detail::CoroContext>> live_;
  uint64_t nextSeq_ = 1;
};

class Runtime {
 public:
  // Which clock a runtime without an injected one gets.
  enum class ClockKind {
    Manual,  // advanced by each frame's dt: headless runs and tests
    System,  // the steady system clock: a front end that steps with real frame time
  };
  struct Options {
    double fixedDeltaTime = 0.02;
    int maxFixedStepsPerFrame = 8;
    uint64_t seed = 12345;
    ClockKind clockKind = ClockKind::Manual;
    // Set: used as is, whatever clockKind says.
    std::unique_ptr<Clock> clock;
    // Null: the system wall clock.
    std::unique_ptr<WallClock> wallClock;
  };

  Runtime();
  explicit Runtime(Options options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  void Step(double dt);
  // Quit: OnApplicationQuit everywhere, then every scene is unloaded. Idempotent.
  void Shutdown();
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool isQuitting() const { return quitting_; }
  bool isShutDown() const { return shutDown_; }
  // The main loop of the app stops after the current frame when asked.
  void RequestStop() { stopRequested_ = true; }
  bool stopRequested() const { return stopRequested_; }

  TimeState& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  Clock& clock() { return *clock_; }
  ManualClock* manualClock() { return manualClock_; }
  WallClock& wallClock() { return *wallClock_; }
  void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }

  // Assets used by templates and scenes (a directory-backed provider unless one is installed).
  AssetProvider& assets();
  void SetAssets(std::shared_ptr<AssetProvider> provider);
  std::shared_ptr<AssetProvider> assetsShared();

  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  const std::vector<std::unique_ptr<RuntimeSystem>>& systems() const { return systems_; }

  void CallAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

  // Lifetime plumbing used by objects and components.
  void QueueDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  // Objects and components destroyed inside a running callback, kept until it returns.
  size_t DetachedCount() const { return detachedObjects_.size() + detachedComponents_.size(); }
  void FreeDetachedNow();
  void RegisterEligible(Behaviour* b);
  void Unregister(Behaviour* b);
  // Re-reads the flags a behaviour's update entry mirrors (started, enabled, destroy requested, object
  // active in hierarchy). Whatever changes one of them calls this.
  void SyncUpdateEntry(Behaviour* b);
  void AddDelayedCall(Behaviour* owner, std::string method, double delay, double repeat, std::function<void()> fn);
  void CancelDelayedCalls(const Behaviour* owner, const std::string* method);
  bool HasDelayedCall(const Behaviour* owner, const std::string& method) const;

  // Runs a hook of a component, logging an exception with the component's type name.
  template <class F>
  static void SafeCall(const Component* c, const char* hook, F&& f);
  static void LogHookException(const Component* c, const char* hook, const char* what);

  // Behaviours in update order (tests and tools).
  std::vector<Behaviour*> UpdateOrder() const;

 private:
  void RunStartsAndUpdates();
  void RunFixedSteps();
  void RunDelayedCalls();
  void RunLateUpdates();
  void ProcessDestroys();
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
  static void RunDestroyHooks(SceneObject* o, Runtime& rt);
  static void DestroyComponentHooks(Component* c, bool objectActive, Runtime& rt, bool runDisable);

  TimeState time_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;
  std::unique_ptr<WallClock> wallClock_;
  double clockStart_ = 0;
  double fixedAccumulator_ = 0;
  std::unique_ptr<SceneManager> scenes_;
  Scheduler scheduler_;
  std::shared_ptr<AssetProvider> assets_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  std::unordered_map<std::type_index, RuntimeSystem*> systemIndex_;
  // Every behaviour that ever became eligible, in that order, with the functions of its type's hooks and
  // the hooks due now: the frame passes read this list front to back and touch only the behaviours they
  // call, never one that is inactive, disabled or has nothing to run.
  struct UpdateEntry {
    Behaviour* behaviour;  // null once unregistered, until the end of the frame compacts the list
    const FrameCalls* calls;
    // The type's hooks while the behaviour has started, is enabled, is not being destroyed and its object
    // is active in hierarchy; 0 otherwise (and once unregistered).
    uint8_t due;
  };
  static uint8_t DueHooks(const Behaviour& b);
  // In the pending list, or in the list the start pass walks and not yet reached.
  bool IsWaitingForStart(const Behaviour& b) const;
  void CountHooks(uint8_t hooks, int delta);
  void RunFrameHook(uint8_t hook, void (*FrameCalls::*fn)(Behaviour&), const char* name);
  std::vector<UpdateEntry> updateList_;
  // How many entries have a type with each hook (by bit): a pass that no type needs is skipped.
  int hookCounts_[3] = {0, 0, 0};
  // Raw pointers: a behaviour removes itself from here when it is destroyed (Unregister).
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> starting_;
  bool updateListDirty_ = false;
  struct DestroyRequest {
    Ref<Object> target;
    double at;
  };
  std::vector<DestroyRequest> destroyQueue_;
  std::vector<DestroyRequest> delayedDestroys_;
  std::vector<std::unique_ptr<SceneObject>> detachedObjects_;
  std::vector<std::unique_ptr<Component>> detachedComponents_;
  void KeepDetached(std::unique_ptr<SceneObject> o);
  void KeepDetached(std::unique_ptr<Component> c);
  struct DelayedCall {
    Ref<Behaviour> owner;
    std::string method;
    double due;
    double repeat;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<DelayedCall> delayedCalls_;
  std::vector<std::function<void()>> endOfFrame_;
  Runtime* previous_ = nullptr;
  bool quitting_ = false;
  bool shutDown_ = false;
  bool stopRequested_ = false;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
template <class F>
void Runtime::SafeCall(const Component* c, const char* hook, F&& f) {
  CallbackScope scope;
  try {
    f();
  } catch (const std::exception& e) {
    LogHookException(c, hook, e.what());
  } catch (...) {
    LogHookException(c, hook, "unknown exception");
  }
}
}  // namespace engine
