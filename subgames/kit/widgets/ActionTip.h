#pragma once
// A tip that hides its object 2 s (scaled time) after every enable.
#include "engine/core/Component.h"

namespace orvo::kit {

class ActionTip : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 2.0f;
  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace orvo::kit
