#pragma once
// Placed on a framework scene: when its object goes with the scene, the component registry is emptied
// and the framework root asked to shut down, so the next framework scene starts from fresh registries.
#include "engine/core/Component.h"

namespace OrvoFramework {

class AutoShowdown : public engine::Behaviour {
 protected:
  void OnDestroy() override;
};

}  // namespace OrvoFramework
