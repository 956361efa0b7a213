/*
 * Each enable starts a coroutine that waits and then deactivates the object itself, so showing the
 * tip again begins a new wait.
 */
#include "subgames/kit/widgets/ActionTip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

void ActionTip::OnEnable() { StartRoutine(HideLater()); }

engine::Routine ActionTip::HideLater() {
  co_await engine::Seconds(kShowSeconds);
  object().SetActive(false);
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::ActionTip, "ActionTip") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
}
