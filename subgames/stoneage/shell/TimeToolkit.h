#pragma once
// The stone-age timers: one-shot delays on the framework's timers, and a list of repeating interval
// timers by integer tag that the owner advances once per frame with UpdateTime.
#include <functional>
#include <optional>
#include <vector>

namespace orvo::stoneage {

struct TimerComponent {
  int tag = 0;
  float tm = 0;    // seconds accumulated
  float life = 0;  // the interval
  int count = 0;   // runs left; 0 or fewer runs forever
  std::function<void()> func;
};

class TimeToolkit {
 public:
  TimeToolkit() = delete;

  // A new one-shot framework timer each call (never replacing another); gives -1, it has no handle.
  static int SetTimeout(float delay, std::function<void()> action);
  // Appends an interval timer and gives its tag (1001 for the first since the process began).
  static int SetInterval(float interval, std::function<void()> action, int times);
  static std::optional<TimerComponent> GetTimer(int tag);
  static void ClearTimer(int tag);
  // Empties the interval list; pending one-shot timeouts still run.
  static void ClearAllTimer();
  // Advances every interval timer by `deltaTime` (scaled seconds); each fires at most once per call and
  // keeps its overshoot. Timers added or removed by an action take effect from the next call.
  static void UpdateTime(float deltaTime);
  // The same with the frame's scaled delta time.
  static void UpdateTime();
};

}  // namespace orvo::stoneage
