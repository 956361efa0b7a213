/*
 * Hands routines shared waits and offers a real-time wait made of single-frame steps.
 */
#include "foundation/runtime/Yielders.h"

#include "engine/core/Time.h"

namespace Dox44::Utils {

std::unordered_map<float, std::unique_ptr<WaitForSeconds>>& Yielders::TimeInterval() {
  // The map is never destroyed, so references from Get stay valid until the process ends.
  static auto* map = [] {
    auto* m = new std::unordered_map<float, std::unique_ptr<WaitForSeconds>>();
    m->reserve(100);
    return m;
  }();
  return *map;
}

const WaitForSeconds& Yielders::Get(float seconds) {
  // The waits live behind pointers, so a rehash does not move them.
  auto& slot = TimeInterval()[seconds];
  if (!slot) slot = std::make_unique<WaitForSeconds>(seconds);
  return *slot;
}

const WaitForEndOfFrame& Yielders::EndOfFrame() {
  static const WaitForEndOfFrame wait;
  return wait;
}

const WaitForFixedUpdate& Yielders::NextPhysicsStep() {
  static const WaitForFixedUpdate wait;
  return wait;
}

StepRoutine Yielders::WaitForRealSeconds(float time) {
  // The body starts suspended, so time counts from the first MoveNext, not from the call.
  const double start = engine::Time::realtimeAsDouble();
  while (engine::Time::realtimeAsDouble() < start + time) co_yield nullptr;
}

}  // namespace Dox44::Utils
