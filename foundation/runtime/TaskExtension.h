#pragma once
// Asynchronous delays for task-style code.
#include "engine/core/Task.h"

namespace Dox44::Utils {

class TaskExtension {
 public:
  // Completes after (int)(second * 1000) milliseconds of real time.
  static engine::Task<void> DelaySecond(float second);
};

}  // namespace Dox44::Utils
