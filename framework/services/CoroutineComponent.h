#pragma once
// Hosts routines for plain objects, which cannot host them, and remembers each running one under its
// routine key (the routine object's unique number) so that it can be stopped by that key later. An entry
// is dropped when its routine ends or the engine stops it, so the map holds only routines that still run.
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "engine/core/Routine.h"
#include "framework/kernel/GameFrameworkComponent.h"

namespace OrvoFramework {

class CoroutineComponent : public GameFrameworkComponent {
 public:
  using RoutineKey = uint64_t;

  CoroutineComponent();

  // The key a routine object is known by; take it before handing the routine to StartCoroutine.
  static RoutineKey KeyOf(engine::Routine& routine);

  // Starts the routine hosted here and records key -> run, replacing an entry of the same key.
  engine::RoutineHandle StartCoroutine(engine::Routine routine);
  // Stops the recorded run of that routine, if any, and drops its entry.
  void StopCoroutine(RoutineKey routine);
  // Stops that run and drops the entry that holds it, if any.
  void StopCoroutine(const engine::RoutineHandle& handle);
  // Stops every routine hosted here and empties the map.
  void StopAllCoroutines();
  // Calls `callback` (when given) once, at the end of the current frame.
  void WaitForEndOfFrameFinish(std::function<void()> callback);

  // Routines recorded as running.
  size_t RecordedCount() const;

 protected:
  void Awake() override;

 private:
  struct Entry {
    engine::RoutineHandle handle;
    uint64_t run = 0;
  };

  engine::Routine Tracked(engine::Routine routine, RoutineKey key, uint64_t run);
  void Forget(RoutineKey key, uint64_t run);

  mutable std::mutex mutex_;
  std::unordered_map<RoutineKey, Entry> m_CoroutineMap;
  uint64_t nextRun_ = 1;
};

}  // namespace OrvoFramework
