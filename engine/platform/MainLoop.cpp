#include "engine/platform/MainLoop.h"

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

// Lets Platform::Quit stop the loop. The hook asks for the runtime that is current when the quit comes,
// so it never outlives the runtime it stops and nested test runtimes need no bookkeeping.
class QuitStopsTheLoop : public RuntimeSystem {
 public:
  QuitStopsTheLoop() {
    Platform::SetStopLoop([] {
      if (Runtime* runtime = Runtime::TryCurrent()) runtime->RequestStop();
    });
  }
};

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<QuitStopsTheLoop>(0);

}  // namespace

long RunMainLoop(Runtime& runtime, const MainLoopOptions& options) {
  long frame = 0;
  for (;;) {
    if (options.maxFrames >= 0 && frame >= options.maxFrames) break;
    if (runtime.stopRequested()) break;
    if (options.finished && options.finished()) break;
    if (options.beforeFrame) options.beforeFrame(options.dt);
    runtime.Step(options.dt);
    ++frame;
    if (options.afterFrame && !options.afterFrame(frame)) break;
  }
  return frame;
}

}  // namespace engine::platform
