/*
 * Runs routines on this component and keeps a map from routine key to the current run.
 * StartCoroutine records the entry, then starts a wrapper, Tracked, whose local object calls
 * Forget when the wrapper's frame goes away. The mutex guards the map and the run counter and is
 * not recursive, so routines are started and stopped with it released.
 */
#include "framework/services/CoroutineComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

CoroutineComponent::CoroutineComponent() { SetAutoRegister(false); }

void CoroutineComponent::Awake() {
  // Cleared again ahead of the base Awake, so a value set after construction does not apply there.
  SetAutoRegister(false);
  GameFrameworkComponent::Awake();
}

CoroutineComponent::RoutineKey CoroutineComponent::KeyOf(engine::Routine& routine) { return routine.Id(); }

engine::Routine CoroutineComponent::Tracked(engine::Routine routine, RoutineKey key, uint64_t run) {
  // Drops the entry however the run ends: by itself, by an exception, or destroyed by the engine when it
  // stops the routine (a stop, deactivation of the host, its destroy).
  struct Forgetter {
    engine::Ref<CoroutineComponent> host;
    RoutineKey key;
    uint64_t run;
    ~Forgetter() {
      // Holds a reference that can turn null, because the frame may outlive the host.
      if (auto* h = host.get()) h->Forget(key, run);
    }
  } forgetter{engine::Ref<CoroutineComponent>(this), key, run};
  co_await std::move(routine);
}

engine::RoutineHandle CoroutineComponent::StartCoroutine(engine::Routine routine) {
  if (!routine) return {};
  const RoutineKey key = KeyOf(routine);
  uint64_t run = 0;
  {
    std::lock_guard lock(mutex_);
    // Tells runs under one key apart: if run 2 replaces run 1 under key 7, the late Forget(7, 1)
    // leaves run 2's entry alone.
    run = nextRun_++;
    // Inserted before the first step, which may already end the routine and drop the entry.
    m_CoroutineMap[key] = Entry{{}, run};
  }
  // Called without the lock: a first step that ends the routine reaches Forget, which would
  // deadlock on the mutex.
  engine::RoutineHandle handle = StartRoutine(Tracked(std::move(routine), key, run));
  std::lock_guard lock(mutex_);
  // The entry may already be gone or belong to a newer run, and then the handle is not stored.
  if (auto it = m_CoroutineMap.find(key); it != m_CoroutineMap.end() && it->second.run == run) {
    it->second.handle = handle;
  }
  return handle;
}

void CoroutineComponent::Forget(RoutineKey key, uint64_t run) {
  std::lock_guard lock(mutex_);
  if (auto it = m_CoroutineMap.find(key); it != m_CoroutineMap.end() && it->second.run == run) m_CoroutineMap.erase(it);
}

void CoroutineComponent::StopCoroutine(RoutineKey routine) {
  engine::RoutineHandle handle;
  {
    std::lock_guard lock(mutex_);
    auto it = m_CoroutineMap.find(routine);
    if (it == m_CoroutineMap.end()) return;
    handle = it->second.handle;
    m_CoroutineMap.erase(it);
  }
  // Stopping can destroy the wrapper and so call Forget, hence the copied handle and the released
  // lock.
  StopRoutine(handle);
}

void CoroutineComponent::StopCoroutine(const engine::RoutineHandle& handle) {
  StopRoutine(handle);
  std::lock_guard lock(mutex_);
  for (auto it = m_CoroutineMap.begin(); it != m_CoroutineMap.end(); ++it) {
    if (it->second.handle == handle) {
      m_CoroutineMap.erase(it);
      return;
    }
  }
}

void CoroutineComponent::StopAllCoroutines() {
  {
    std::lock_guard lock(mutex_);
    m_CoroutineMap.clear();
  }
  StopAllRoutines();
}

void CoroutineComponent::WaitForEndOfFrameFinish(std::function<void()> callback) {
  // The callback is a parameter, not a capture: parameters live in the coroutine frame, while
  // captures would die with the temporary lambda.
  StartCoroutine([](std::function<void()> fn) -> engine::Routine {
    co_await engine::EndOfFrame();
    if (fn) fn();
  }(std::move(callback)));
}

size_t CoroutineComponent::RecordedCount() const {
  std::lock_guard lock(mutex_);
  return m_CoroutineMap.size();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::CoroutineComponent, "OrvoFramework.CoroutineComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
