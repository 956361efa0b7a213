#include "subgames/kit/glue/TimeToolkit.h"

#include <any>

#include "framework/kernel/GameComponentEntry.h"
#include "framework/timers/Timer.h"
#include "framework/timers/TimerComponent.h"

namespace orvo::kit {

void TimeToolkit::SetTimeout(float de, std::function<void()> call) { SetTimeout(de, std::move(call), {}); }

void TimeToolkit::SetTimeout(float de, std::function<void()> call, engine::Ref<engine::Object> owner) {
  // A lambda delegate has an identity of its own, so this timer is distinct from every other.
  OrvoFramework::Timer::AddOnce(de,
                                OrvoFramework::TimerCallback([call = std::move(call)](const std::any&) {
                                  if (call) call();
                                }),
                                {}, std::move(owner));
}

void TimeToolkit::ClearAllTimer() {
  if (auto* timers = OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::TimerComponent>()) {
    timers->ClearAllTime();
  }
}

}  // namespace orvo::kit
