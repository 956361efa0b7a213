/*
 * Drives the engine frame by frame: Step updates the clocks, then runs systems, behaviour hooks,
 * delayed calls and routines in a fixed order, and carries out queued destroys last. Behaviours
 * enter through RegisterEligible, wait in pendingStart_ for Start, and get their frame hooks
 * through updateList_, whose entries cache the hooks that are due. Lists walked by index get null
 * entries during a frame and are compacted or cleared afterwards. A destroyed object first runs
 * its hooks, then is detached, and is freed only when no callback is running. gCurrent names the
 * runtime that code reached from here finds through Current().
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>

#include "engine/core/Asset.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Runtimes can nest: the constructor saves the earlier pointer and the destructor puts it back if
// this runtime is still the current one.
Runtime* gCurrent = nullptr;

std::mutex& SystemsMutex() {
  static std::mutex m;
  return m;
}
std::vector<RuntimeSystems::Entry>& SystemEntries() {
  // As a function-local static the list is built on first use, so Add also works from static
  // initialisers in other source files.
  static std::vector<RuntimeSystems::Entry> entries;
  return entries;
}
}  // namespace

void RuntimeSystems::Add(Entry entry) {
  std::lock_guard lock(SystemsMutex());
  SystemEntries().push_back(std::move(entry));
}

// Returns a sorted copy, so the constructor runs the factories without holding the lock. The
// stable sort keeps registration order among equals: orders 10, 5, 10 give 5, the first 10, the
// second 10.
std::vector<RuntimeSystems::Entry> RuntimeSystems::Entries() {
  std::lock_guard lock(SystemsMutex());
  auto out = SystemEntries();
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return out;
}

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) {
  previous_ = gCurrent;
  // Set before anything else is built, so that code called below which asks for Current() gets
  // this runtime.
  gCurrent = this;
  MainThread::BindToCurrentThread();
  Random::InitState(options.seed);
  time_.fixedDeltaTime = options.fixedDeltaTime;
  time_.maxFixedStepsPerFrame = options.maxFixedStepsPerFrame;
  if (options.clock) {
    clock_ = std::move(options.clock);
  } else if (options.clockKind == ClockKind::System) {
    clock_ = std::make_unique<SystemClock>();
  } else {
    auto manual = std::make_unique<ManualClock>();
    // Set just for the clock made here: Step advances it by dt, while a clock supplied through the
    // options is left to its owner's control. clock_ keeps the object alive.
    manualClock_ = manual.get();
    clock_ = std::move(manual);
  }
  clockStart_ = clock_->Now();
  wallClock_ = options.wallClock ? std::move(options.wallClock) : std::make_unique<SystemWallClock>();
  assets_ = std::make_shared<DirectoryAssetProvider>();
  scenes_ = std::make_unique<SceneManager>();
  scenes_->SetActiveScene(scenes_->CreateScene("Main"));
  for (auto& e : RuntimeSystems::Entries()) {
    auto sys = e.factory();
    systemIndex_[e.type] = sys.get();
    systems_.push_back(std::move(sys));
  }
}

Runtime::~Runtime() {
  // Shutdown comes first because OnQuit still needs the systems. A second call does nothing, so an
  // earlier explicit Shutdown is fine.
  Shutdown();
  FreeDetachedNow();
  systems_.clear();
  systemIndex_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Runtime& Runtime::Current() {
  if (!gCurrent) throw std::logic_error("no engine runtime is running");
  return *gCurrent;
}
Runtime* Runtime::TryCurrent() { return gCurrent; }

AssetProvider& Runtime::assets() { return *assets_; }
std::shared_ptr<AssetProvider> Runtime::assetsShared() { return assets_; }
void Runtime::SetAssets(std::shared_ptr<AssetProvider> provider) {
  // assets() dereferences the pointer unchecked, so null is replaced by a directory provider.
  assets_ = provider ? std::move(provider) : std::make_shared<DirectoryAssetProvider>();
}

void Runtime::LogHookException(const Component* c, const char* hook, const char* what) {
  const std::string type = c ? c->TypeName() : std::string("?");
  const std::string obj = c && c->sceneObject() ? c->objectName() : std::string("?");
  Log::Error("exception in " + type + "." + hook + " on '" + obj + "': " + what);
}

namespace {
// Keeps one failing system from stopping those after it in the phase. Exceptions not derived from
// std::exception still pass through to the caller of Step.
template <class F>
void SafeSystem(const char* phase, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in engine system during ") + phase + ": " + e.what());
  }
}
}  // namespace

void Runtime::Step(double dt) {
  if (shutDown_) return;
  gCurrent = this;
  // A negative step counts as zero; the frame still runs in full.
  if (dt < 0) dt = 0;
  // 1. Time.
  if (manualClock_) manualClock_->Advance(dt);
  // Raised before any callback, because routines compare their waits with it.
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup = clock_->Now() - clockStart_;
  MainThread::Drain();
  // 2. Input.
  for (auto& s : systems_) SafeSystem("input", [&] { s->OnInput(); });
  // 3. Fixed steps.
  RunFixedSteps();
  // 4. Start and Update.
  RunStartsAndUpdates();
  // 5. Delayed calls and routines.
  RunDelayedCalls();
  scheduler_.RunFramePass();
  // 6. Animation.
  for (auto& s : systems_) SafeSystem("animation", [&] { s->OnAnimate(); });
  // 7. LateUpdate.
  RunLateUpdates();
  for (auto& s : systems_) SafeSystem("late update", [&] { s->OnLate(); });
  // 8. Render.
  for (auto& s : systems_) SafeSystem("render", [&] { s->OnRender(); });
  // 9. End of frame.
  scheduler_.RunEndOfFramePass();
  {
    // Taken out of the member first, so a callback that registers another one adds it to a fresh
    // list, which runs next frame.
    auto callbacks = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : callbacks) SafeSystem("end of frame", [&] { fn(); });
  }
  for (auto& s : systems_) SafeSystem("end of frame", [&] { s->OnEndOfFrame(); });
  // 10. Destroys, then scene switches.
  ProcessDestroys();
  scenes_->ProcessPending();
  // Objects queued for destruction by the scene switch go in this frame too, instead of lasting
  // into the next one.
  ProcessDestroys();
  scheduler_.Compact();
  if (updateListDirty_) {
    // Done here because no hook pass is walking the list. Slots are renumbered to match: after [A,
    // null, C] shrinks, C moves from slot 2 to 1, and a stale slot would make SyncUpdateEntry miss
    // it.
    std::erase_if(updateList_, [](const UpdateEntry& e) { return e.behaviour == nullptr; });
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i].behaviour->updateSlot_ = static_cast<int>(i);
    updateListDirty_ = false;
  }
}

void Runtime::RunFixedSteps() {
  const double fixed = time_.fixedDeltaTime;
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // With a fixed step of 0.02 and a deltaTime of 0.05 this runs two steps and carries 0.01 over to
  // the next frame. The tolerance lets a step run that rounding left just short.
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < time_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixed;
    ++steps;
    time_.inFixedTimeStep = true;
    time_.fixedTime += fixed;
    RunFrameHook(Behaviour::kFixedUpdateHook, &FrameCalls::fixedUpdate, "FixedUpdate");
    for (auto& s : systems_) SafeSystem("fixed step", [&] { s->OnFixedStep(fixed); });
    // Raised before the pass, so a routine that awaited NextFixedStep in FixedUpdate resumes after
    // this very step.
    ++scheduler_.fixedCount;
    scheduler_.RunFixedPass();
    time_.inFixedTimeStep = false;
  }
  // Do not let a long frame pile up work for the next frames.
  if (fixedAccumulator_ > fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);
}

void Runtime::RunStartsAndUpdates() {
  // Each behaviour keeps its index: moved as a whole, the pending list becomes the list walked here.
  starting_ = std::move(pendingStart_);
  pendingStart_.clear();
  for (size_t i = 0; i < starting_.size(); ++i) {
    Behaviour* b = starting_[i];
    if (!b) continue;
    if (b->started_ || !b->isActiveAndEnabled()) {
      // Passed over: it waits again when it next becomes eligible.
      starting_[i] = nullptr;
      continue;
    }
    // Set before the call, so a Start that throws is not tried again, and one that toggles its own
    // behaviour does not queue it anew.
    b->started_ = true;
    // Makes the hooks due at once, so the behaviour gets its first Update later in this same call.
    SyncUpdateEntry(b);
    SafeCall(b, "Start", [&] { b->Start(); });
    // Start may have destroyed the behaviour, in which case Unregister has nulled the slot and b
    // may already be freed. The test compares pointers and does not touch b.
    if (starting_[i] == b) {
      Routine r;
      SafeCall(b, "Start", [&] { r = b->StartAsRoutine(); });
      // If the behaviour went inactive meanwhile, r is destroyed without having run a step.
      if (r && b->isActiveAndEnabled()) b->StartRoutine(std::move(r));
    }
    starting_[i] = nullptr;
  }
  starting_.clear();
  RunFrameHook(Behaviour::kUpdateHook, &FrameCalls::update, "Update");
}

void Runtime::RunLateUpdates() {
  RunFrameHook(Behaviour::kLateUpdateHook, &FrameCalls::lateUpdate, "LateUpdate");
}

// `hook` must have exactly one bit set, since the bit's position picks the counter: the value 4
// reads hookCounts_[2]. A zero count skips the whole walk.
void Runtime::RunFrameHook(uint8_t hook, void (*FrameCalls::*fn)(Behaviour&), const char* name) {
  // The same as SafeCall around each hook, with the callback depth looked up once per pass (it is
  // thread-local, which costs a call per access from a shared library).
  int* depthSlot = &CallbackScope::depth_;
  bool* freeSlot = &CallbackScope::freePending_;
  // Keeps the compiler from computing the thread-local addresses again at every use.
  asm("" : "+r"(depthSlot), "+r"(freeSlot));
  int& depth = *depthSlot;
  bool& freePending = *freeSlot;
  struct Scope {
    int& depth;
    bool& freePending;
    ~Scope() {
      if (--depth == 0 && freePending) CallbackScope::FreeDetached();
    }
  };
  // Behaviours come from pools in the order they were made, which is mostly update order, so the
  // hardware streams them in; one whose hook is a virtual call is also asked for a few entries ahead,
  // because the call needs its vtable pointer first. By index: hooks may add behaviours (they start next
  // frame) or unregister them (their entries turn null); the list never shrinks during a pass.
  if (hookCounts_[std::countr_zero(hook)] == 0) return;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    if (i + kAhead < updateList_.size()) {
      const UpdateEntry& ahead = updateList_[i + kAhead];
      if ((ahead.due & hook) && (ahead.calls->virtualHooks & hook)) __builtin_prefetch(ahead.behaviour);
    }
    // A copy, because a hook that adds behaviours can reallocate the list, and one that destroys
    // its own behaviour nulls the entry.
    const UpdateEntry entry = updateList_[i];
    if (!(entry.due & hook)) continue;
    ++depth;
    // Opened before the try, so it closes after the catch blocks. A behaviour that destroyed
    // itself and then threw is therefore still in memory while its name is logged.
    Scope scope{depth, freePending};
    try {
      (entry.calls->*fn)(*entry.behaviour);
    } catch (const std::exception& e) {
      LogHookException(entry.behaviour, name, e.what());
    } catch (...) {
      LogHookException(entry.behaviour, name, "unknown exception");
    }
  }
}

// RunFrameHook looks at the cached result alone, so a change to any of these conditions needs a
// SyncUpdateEntry to take effect. Hooks stay at 0 until started_ is set.
uint8_t Runtime::DueHooks(const Behaviour& b) {
  const bool due = b.started_ && b.enabled_ && !b.IsDestroyPending() && b.owner_ && b.owner_->activeInHierarchy();
  return due ? b.frameCalls_->hooks : 0;
}

void Runtime::SyncUpdateEntry(Behaviour* b) {
  if (b->updateSlot_ >= 0 && b->updateSlot_ < static_cast<int>(updateList_.size()) &&
      updateList_[b->updateSlot_].behaviour == b)
    updateList_[b->updateSlot_].due = DueHooks(*b);
}

void Runtime::CountHooks(uint8_t hooks, int delta) {
  // Counts registered behaviours, whether or not their hooks are due now. Hooks of 5, binary 101,
  // change counters 0 and 2.
  for (int bit = 0; bit < 3; ++bit)
    if (hooks & (1u << bit)) hookCounts_[bit] += delta;
}

void Runtime::RegisterEligible(Behaviour* b) {
  // The first time eligible fixes the place in update order; disabling and enabling later keeps
  // the slot.
  if (!b->everEligible_) {
    b->everEligible_ = true;
    b->updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back({b, b->frameCalls_, 0});  // nothing is due before Start
    CountHooks(b->frameCalls_->hooks, +1);
  }
  // A behaviour that becomes eligible again may be started or still queued; a second entry would
  // leave its first one without a matching startSlot_.
  if (b->started_ || IsWaitingForStart(*b)) return;
  b->startSlot_ = static_cast<int>(pendingStart_.size());
  pendingStart_.push_back(b);
}

bool Runtime::IsWaitingForStart(const Behaviour& b) const {
  const auto in = [&](const std::vector<Behaviour*>& list) {
    // The slot may be out of date or belong to the other list, so it counts just when the entry
    // there really is this behaviour.
    return b.startSlot_ >= 0 && b.startSlot_ < static_cast<int>(list.size()) && list[b.startSlot_] == &b;
  };
  return in(pendingStart_) || in(starting_);
}

void Runtime::Unregister(Behaviour* b) {
  if (b->updateSlot_ >= 0 && b->updateSlot_ < static_cast<int>(updateList_.size()) &&
      updateList_[b->updateSlot_].behaviour == b) {
    // The counts must drop while the entry still holds its calls pointer, which the next statement
    // clears. The entry is nulled, not erased, because a pass may be walking the list by index.
    CountHooks(updateList_[b->updateSlot_].calls->hooks, -1);
    updateList_[b->updateSlot_] = {nullptr, nullptr, 0};
    updateListDirty_ = true;
  }
  b->updateSlot_ = -1;
  // Constant time, however many behaviours wait for Start.
  for (auto* list : {&pendingStart_, &starting_})
    if (b->startSlot_ >= 0 && b->startSlot_ < static_cast<int>(list->size()) && (*list)[b->startSlot_] == b)
      (*list)[b->startSlot_] = nullptr;
  b->startSlot_ = -1;
}

std::vector<Behaviour*> Runtime::UpdateOrder() const {
  std::vector<Behaviour*> out;
  for (const UpdateEntry& e : updateList_)
    if (e.behaviour) out.push_back(e.behaviour);
  return out;
}

void Runtime::AddDelayedCall(Behaviour* owner, std::string method, double delay, double repeat,
                             std::function<void()> fn) {
  // The due time is in scaled time, and a negative delay counts as none. A call added in Update
  // with no delay runs in this frame; one added while delayed calls are running waits for the
  // next.
  delayedCalls_.push_back({Ref<Behaviour>(owner), std::move(method), time_.time + std::max(0.0, delay),
                           std::max(0.0, repeat), std::move(fn)});
}

void Runtime::CancelDelayedCalls(const Behaviour* owner, const std::string* method) {
  // Entries are just marked, because erasing them here would shift the list under RunDelayedCalls
  // when a callback cancels.
  for (auto& c : delayedCalls_)
    if (c.owner.get() == owner && (!method || c.method == *method)) c.cancelled = true;
}

bool Runtime::HasDelayedCall(const Behaviour* owner, const std::string& method) const {
  for (auto& c : delayedCalls_)
    if (!c.cancelled && c.owner.get() == owner && c.method == method) return true;
  return false;
}

void Runtime::RunDelayedCalls() {
  const size_t n = delayedCalls_.size();
  for (size_t i = 0; i < n && i < delayedCalls_.size(); ++i) {
    if (delayedCalls_[i].cancelled) continue;
    Behaviour* owner = delayedCalls_[i].owner.get();
    if (!owner) {
      delayedCalls_[i].cancelled = true;
      continue;
    }
    if (delayedCalls_[i].due > time_.time + 1e-9) continue;
    // Copied, as the callback may add delayed calls and reallocate the list it is stored in.
    auto fn = delayedCalls_[i].fn;
    const std::string method = delayedCalls_[i].method;
    // Rescheduled before the call, so the callback can still cancel its own repetition. Counting
    // from the due time avoids drift: due at 1.0 with a repeat of 0.5 and run at 1.03, it is next
    // due at 1.5.
    if (delayedCalls_[i].repeat > 0) delayedCalls_[i].due += delayedCalls_[i].repeat;
    else delayedCalls_[i].cancelled = true;
    if (fn) {
      SafeCall(owner, "Invoke", [&] { fn(); });
      continue;
    }
    // An empty function means the call was made by name, so the method is looked up through the
    // reflection data of the owner.
    const TypeInfo* info = owner->GetTypeInfo();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
      Log::Warning("Trying to Invoke method: " + owner->TypeName() + "." + method + " couldn't be called.");
      continue;
    }
    SafeCall(owner, method.c_str(), [&] { m->invoke(*owner, MethodArg{}); });
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](auto& c) { return c.cancelled; }),
                      delayedCalls_.end());
}

// Marks and queues but frees nothing; ProcessDestroys does that at the end of the step. A delayed
// destroy leaves the object unmarked until its time comes and this is called again with 0.
void Runtime::QueueDestroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
    return;
  }
  // A repeated request is ignored, which keeps one queue entry per object.
  if (obj->destroyPending_) return;
  obj->destroyPending_ = true;
  SceneObject::NoteStructureChange();
  if (auto* b = dynamic_cast<Behaviour*>(obj)) SyncUpdateEntry(b);
  if (auto* o = dynamic_cast<SceneObject*>(obj)) {
    // Components of a doomed object are doomed too (lookups skip them from now on).
    std::function<void(SceneObject*)> mark = [&](SceneObject* s) {
      s->destroyPending_ = true;
      for (auto& ch : s->children_) mark(ch.get());
    };
    mark(o);
  }
  destroyQueue_.push_back({Ref<Object>(obj), 0});
}

void Runtime::ProcessDestroys() {
  for (auto& d : delayedDestroys_) {
    if (d.target && d.at <= time_.time + 1e-9) {
      QueueDestroy(d.target.get(), 0);
      d.target.reset();
    }
  }
  delayedDestroys_.erase(
      std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(), [](auto& d) { return !d.target; }),
      delayedDestroys_.end());
  // Destroy hooks may queue further objects. These land in the emptied queue rather than in the
  // batch being walked, and the loop takes them in the same call.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& d : batch)
      if (Object* o = d.target.get()) DestroyNow(o);
  }
}

void Runtime::DestroyNow(Object* obj) {
  if (!obj || !obj->lifeToken()->alive) return;
  if (auto* o = dynamic_cast<SceneObject*>(obj)) {
    // Set while the hooks run, so a hook that destroys its own object, or a parent already on its
    // way out, ends here.
    if (o->destroying_) return;
    RunDestroyHooks(o, *this);
    if (auto owned = o->DetachFromParent()) {
      // A callback may be executing inside this very tree, so the tree is parked until the
      // outermost callback has returned.
      if (CallbackScope::Running()) KeepDetached(std::move(owned));
      else owned.reset();
    }
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  SceneObject* owner = c->sceneObject();
  if (dynamic_cast<Transform*>(c) && owner && owner->transform_ == c) {
    Log::Error("a transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (!owner) return;
  DestroyComponentHooks(c, owner->activeInHierarchy(), *this, true);
  // Searched after the hooks, since these may have added or removed components and invalidated an
  // earlier iterator.
  for (auto it = owner->components_.begin(); it != owner->components_.end(); ++it) {
    if (it->get() == c) {
      // Taken out before the erase, so its destructor does not run while the vector is shifting
      // elements.
      auto doomed = std::move(*it);
      owner->components_.erase(it);
      SceneObject::NoteStructureChange();
      if (CallbackScope::Running()) KeepDetached(std::move(doomed));
      else doomed.reset();
      break;
    }
  }
}

namespace {
// Runtimes holding detached objects until the running callback returns.
thread_local std::vector<Runtime*> tDetachedHolders;
}  // namespace

void Runtime::KeepDetached(std::unique_ptr<SceneObject> o) {
  // Registers the runtime with its first parked item, so it is listed once however many follow.
  if (detachedObjects_.empty() && detachedComponents_.empty()) tDetachedHolders.push_back(this);
  detachedObjects_.push_back(std::move(o));
  CallbackScope::freePending_ = true;
}

void Runtime::KeepDetached(std::unique_ptr<Component> c) {
  if (detachedObjects_.empty() && detachedComponents_.empty()) tDetachedHolders.push_back(this);
  detachedComponents_.push_back(std::move(c));
  CallbackScope::freePending_ = true;
}

void Runtime::FreeDetachedNow() {
  Runtime* prev = gCurrent;
  // Destructors that ask for Current() must find the runtime that owned the objects, which need
  // not be the current one.
  gCurrent = this;
  // Freeing may run destructors that destroy more; keep going until nothing is left.
  while (!detachedObjects_.empty() || !detachedComponents_.empty()) {
    auto objects = std::move(detachedObjects_);
    auto components = std::move(detachedComponents_);
    detachedObjects_.clear();
    detachedComponents_.clear();
    components.clear();
    objects.clear();
  }
  // Must happen, or the loop in FreeDetached, which runs until the holder list is empty, would not
  // end.
  std::erase(tDetachedHolders, this);
  gCurrent = prev;
}

void CallbackScope::FreeDetached() {
  // Cleared before freeing, so that anything parked by a destructor can raise it again.
  freePending_ = false;
  // The frees run outside any callback: a destructor that destroys more frees it at once.
  while (!tDetachedHolders.empty()) tDetachedHolders.back()->FreeDetachedNow();
}

// `runDisable` is false when RunDestroyHooks has already sent OnDisable. OnDestroy goes to awoken
// components only.
void Runtime::DestroyComponentHooks(Component* c, bool objectActive, Runtime& rt, bool runDisable) {
  if (runDisable && objectActive && c->enableState_) {
    c->enableState_ = false;
    Runtime::SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) Runtime::SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
  // Comes after OnDestroy, so routines and delayed calls started there are stopped too, and before
  // Invalidate, because both are matched through references to the behaviour.
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    rt.Unregister(b);
    rt.scheduler().StopOwnedBy(b);
    rt.CancelDelayedCalls(b, nullptr);
  }
  c->Invalidate();
}

// Children go first, then this object. Its components all get OnDisable before any gets OnDestroy,
// so OnDestroy can count on its siblings being disabled but not on the child objects being intact.
void Runtime::RunDestroyHooks(SceneObject* o, Runtime& rt) {
  o->destroying_ = true;
  for (size_t i = 0; i < o->children_.size(); ++i) {
    SceneObject* ch = o->children_[i].get();
    if (!ch->destroying_) RunDestroyHooks(ch, rt);
  }
  // Read once, because the hooks run below and the flag is cleared at the end.
  const bool active = o->activeInHierarchy_;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (active && c->enableState_) {
      c->enableState_ = false;
      Runtime::SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentHooks(o->components_[i].get(), active, rt, false);
  o->activeInHierarchy_ = false;
  o->Invalidate();
}

void Runtime::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
  // Collected before the first call, as `fn` may change the hierarchy. A behaviour destroyed by an
  // earlier call gives a null reference and is skipped; an inactive object hides its whole
  // subtree.
  std::vector<Ref<Behaviour>> all;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (!o->activeInHierarchy()) return;
    for (auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled()) all.emplace_back(b);
    for (auto* ch : o->children()) walk(ch);
  };
  for (auto* r : SceneObject::LoadedRoots()) walk(r);
  for (auto& r : all)
    if (Behaviour* b = r.get()) fn(*b);
}

void Runtime::SetPaused(bool paused) {
  ForEachBehaviour([&](Behaviour& b) { SafeCall(&b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
  for (auto& s : systems_) SafeSystem("pause", [&] { s->OnPause(paused); });
}

void Runtime::SetFocused(bool focused) {
  ForEachBehaviour([&](Behaviour& b) { SafeCall(&b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); }); });
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  // Restored at the end, so shutting down a runtime that is not current leaves the current one in
  // place.
  Runtime* prev = gCurrent;
  gCurrent = this;
  quitting_ = true;
  // Behaviours hear of the quit first, then the systems, both while the scenes are still loaded.
  ForEachBehaviour([&](Behaviour& b) { SafeCall(&b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
  for (auto& s : systems_) SafeSystem("quit", [&] { s->OnQuit(); });
  scenes_->UnloadAll();
  FreeDetachedNow();
  // Ends what unloading the scenes has not, such as routines without an owner.
  scheduler_.KillAll();
  delayedCalls_.clear();
  destroyQueue_.clear();
  delayedDestroys_.clear();
  updateList_.clear();
  for (int& n : hookCounts_) n = 0;
  pendingStart_.clear();
  shutDown_ = true;
  gCurrent = prev;
}

}  // namespace engine
