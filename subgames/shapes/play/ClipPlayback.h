#pragma once
// The chapters' way of playing a clip: loaded through the framework's clip cache and played once on the
// single-sound channel at speed 1. A missing clip has been logged by the cache and counts as 0 s long.
#include <string>

#include "engine/core/Routine.h"

namespace orvo::shapes {

class ClipPlayback {
 public:
  ClipPlayback() = delete;
  // Starts the clip and ends when it has been started (or found missing); `length` gets its length.
  static engine::Routine Play(std::string address, double* length = nullptr);
};

}  // namespace orvo::shapes
