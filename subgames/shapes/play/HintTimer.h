#pragma once
// The chapters' idle hint: one pending one-shot timer at a time that, a few seconds after the child's
// last action, starts the hint routine on its host.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::shapes {

class HintTimer {
 public:
  HintTimer() = delete;

  // Cancels every pending one-shot timer and sets one that starts `hint` on `host` after `seconds`. The
  // timer is dropped unfired once `owner` (the play that set it) is gone, and does nothing once `host` is.
  template <class Host>
  static void Restart(float seconds, Host* host, engine::Routine (Host::*hint)(), engine::Object* owner) {
    kit::TimeToolkit::ClearAllTimer();
    engine::Ref<Host> target(host);
    kit::TimeToolkit::SetTimeout(
        seconds,
        [target, hint] {
          if (auto* h = target.get()) h->StartRoutine((h->*hint)());
        },
        engine::Ref<engine::Object>(owner));
  }
};

}  // namespace orvo::shapes
