#pragma once
// Work handed from worker threads to the main thread. The runtime drains the queue at the start of
// every frame, before input; a completion posted from a worker therefore runs in the next frame.
#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread safe. The callback runs on the main thread during the next frame.
  static void Post(std::function<void()> fn);
  // Runs every callback queued so far (callbacks posted while draining wait for the next drain).
  // Returns how many ran. Called by the runtime; tests may call it directly.
  static int Drain();
  // Drops everything queued (used when a runtime shuts down).
  static void Clear();
  static bool IsMainThread();
  // Declares the calling thread the main thread (the runtime does this when it starts).
  static void BindToCurrentThread();
};

}  // namespace engine
