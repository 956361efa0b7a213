#pragma once
// Shared wait objects for routines: one per duration of scaled seconds, one end-of-frame wait and one
// next-physics-step wait for the whole process, so routines never allocate these waits themselves.
#include <memory>
#include <unordered_map>

#include "foundation/runtime/StepRoutine.h"

namespace Dox44::Utils {

class Yielders {
 public:
  // The cached wait of exactly `seconds` scaled seconds.
  static const WaitForSeconds& Get(float seconds);
  static const WaitForEndOfFrame& EndOfFrame();
  static const WaitForFixedUpdate& NextPhysicsStep();
  // Waits `time` seconds of real (unscaled) time; ends on its first step when that has passed already.
  static StepRoutine WaitForRealSeconds(float time);

 private:
  static std::unordered_map<float, std::unique_ptr<WaitForSeconds>>& TimeInterval();
};

}  // namespace Dox44::Utils
