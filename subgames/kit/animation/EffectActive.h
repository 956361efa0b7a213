#pragma once
// Keeps an effect object restarting: while enabled it switches the effect on, then off and at once on
// again every 2 s of game time.
#include "engine/core/Component.h"

namespace orvo::kit {

class EffectActive : public engine::Behaviour {
 public:
  static constexpr float kRestartSeconds = 2.0f;
  engine::Ref<engine::SceneObject> Effect;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Restart();
  engine::RoutineHandle restart_;
};

}  // namespace orvo::kit
