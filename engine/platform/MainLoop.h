#pragma once
// The frame loop of the app: runs fixed-dt frames on a runtime until a frame limit, the caller's end
// condition or a stop request (Platform::Quit, through the stop hook every runtime installs).
#include <functional>

namespace engine {
class Runtime;
}

namespace engine::platform {

struct MainLoopOptions {
  double dt = 1.0 / 30.0;
  long maxFrames = -1;  // below 0: no limit
  // Checked before each frame; true ends the run.
  std::function<bool()> finished;
  // Runs before each frame's step with its dt (a script feeding input).
  std::function<void(double)> beforeFrame;
  // Runs after each frame with the number of frames run so far; false ends the run.
  std::function<bool(long)> afterFrame;
};

// Returns the number of frames run. Leaves the runtime running: the caller shuts it down.
long RunMainLoop(Runtime& runtime, const MainLoopOptions& options);

}  // namespace engine::platform
