/*
 * Advances a coroutine, and a routine nested in it, one yield at a time, and lets an engine
 * routine wait out each yield.
 */
#include "foundation/runtime/StepRoutine.h"

namespace Dox44::Utils {

bool StepRoutine::MoveNext() {
  if (!h_ || h_.done()) return false;
  auto& p = h_.promise();
  for (;;) {
    if (p.child) {
      p.freshChild = false;
      if (p.child->MoveNext()) {
        p.current = p.child->Current();
        return true;
      }
      // The nested routine has ended, so the outer body goes on within the same step.
      p.child.reset();
    }
    h_.resume();
    // unhandled_exception only stores the error; it is cleared here and passed to the driver.
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    if (h_.done()) return false;
    if (!p.freshChild) return true;
    // A nested routine was yielded: its first step belongs to this step.
  }
}

engine::Routine RunSteps(StepRoutine routine) {
  while (routine.MoveNext()) {
    if (const YieldInstruction* y = routine.Current())
      co_await y->Await();
    else
      co_await engine::NextFrame();
  }
}

}  // namespace Dox44::Utils
