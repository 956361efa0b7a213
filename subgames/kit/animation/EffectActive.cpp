/*
 * Runs a routine for each enable that switches an effect object off and on again at a fixed
 * interval. OnEnable keeps the routine's handle, and OnDisable stops the routine through it,
 * leaving the effect in the state it has then.
 */
#include "subgames/kit/animation/EffectActive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

void EffectActive::OnEnable() { restart_ = StartRoutine(Restart()); }

void EffectActive::OnDisable() {
  if (restart_) StopRoutine(restart_);
}

engine::Routine EffectActive::Restart() {
  if (auto* effect = Effect.get()) effect->SetActive(true);
  while (Effect) {
    co_await engine::Seconds(kRestartSeconds);
    // Looked up again after the wait, because the effect can be destroyed in the meantime.
    auto* effect = Effect.get();
    if (!effect) break;
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::EffectActive, "EffectActive") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("Effect", &orvo::kit::EffectActive::Effect);
}
