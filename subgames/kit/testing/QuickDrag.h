#pragma once
// A child's quick drag through the engine's pointer input: the drag is recognised only at the first step
// past the press, and in a quick drag that step is already long.
#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/testing/TestWorld.h"

namespace orvo::kit::testing {

// Presses at `from`, moves to `to` in `frames` equal steps, one a frame, rests there `restFrames` more
// frames, lets `whileHeld` look while the finger is still down, and lifts it there; returns after the
// frame of the release.
inline void QuickDrag(engine::InputInjector& input, engine::testing::TestWorld& world, engine::Vec2 from,
                      engine::Vec2 to, int frames, const std::function<void()>& whileHeld, int restFrames = 0) {
  input.Press(from);
  world.Step();
  for (int i = 1; i <= frames + restFrames; ++i) {
    input.Move(from + (to - from) * (static_cast<float>(std::min(i, frames)) / static_cast<float>(frames)));
    world.Step();
  }
  if (whileHeld) whileHeld();
  input.Release(to);
  world.Step();
}

}  // namespace orvo::kit::testing
