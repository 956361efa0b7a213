#pragma once
// One-shot timeouts over the framework's timer module.
#include <functional>

#include "engine/core/Object.h"

namespace orvo::kit {

class TimeToolkit {
 public:
  TimeToolkit() = delete;
  // Runs `call` once after `de` seconds. Every call makes its own timer, so two timeouts never replace
  // each other; a null `call` is skipped. There is no handle to cancel one.
  static void SetTimeout(float de, std::function<void()> call);
  // The same, dropped unfired once `owner` (the page that set it) is destroyed.
  static void SetTimeout(float de, std::function<void()> call, engine::Ref<engine::Object> owner);
  // Cancels every pending timer of the timer module, not only the timeouts set here.
  static void ClearAllTimer();
};

}  // namespace orvo::kit
