#pragma once
// Base of every framework module: updated once per frame in priority order (highest first) and shut
// down in reverse when the framework scene ends. Modules are catalogue classes, created by the module
// registry from the class a component names.
#include "engine/core/Reflected.h"

namespace OrvoFramework {

class GameFrameworkModule : public engine::Reflected {
 public:
  ~GameFrameworkModule() override = default;
  virtual int Priority() const { return 0; }
  virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
  virtual void Shutdown() = 0;
};

}  // namespace OrvoFramework
