#pragma once
// A clip played once on the single-sound channel at speed 1, then `then` with its length in seconds. A
// clip that cannot be found has been logged by the clip cache and counts as 0 s long, so what follows
// it runs at once.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace orvo::train {

engine::Routine PlaySingleThen(std::string address, std::function<void(double length)> then);

}  // namespace orvo::train
