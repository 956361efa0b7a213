/*
 * Turns a float delay into an engine wait.
 */
#include "foundation/runtime/TaskExtension.h"

namespace Dox44::Utils {

engine::Task<void> TaskExtension::DelaySecond(float second) {
  // The cast drops part milliseconds: 0.0019 waits 1 ms.
  const int milliseconds = static_cast<int>(second * 1000.0f);
  co_await engine::RealSeconds(milliseconds / 1000.0);
}

}  // namespace Dox44::Utils
