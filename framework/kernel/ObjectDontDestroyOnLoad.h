#pragma once
// Marks its object (its root, as the engine moves whole roots) to survive scene loads when created.
#include "engine/core/Component.h"

namespace OrvoFramework {

class ObjectDontDestroyOnLoad : public engine::Behaviour {
 protected:
  void Awake() override;
};

}  // namespace OrvoFramework
