/*
 * Keeps one 3D gravity vector in a system owned by the current runtime; reads and writes look that
 * system up on each call, so nothing is held across a change of runtime.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"

namespace engine::physics {

namespace {

// One per runtime, so a fresh runtime (and every test) starts from the default.
class Physics3DSettings : public RuntimeSystem {
 public:
  Vec3 gravity = Physics::kDefaultGravity;
};

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<Physics3DSettings>(101);

Physics3DSettings* Settings() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<Physics3DSettings>() : nullptr;
}

}  // namespace

Vec3 Physics::gravity() {
  const Physics3DSettings* s = Settings();
  return s ? s->gravity : kDefaultGravity;
}

void Physics::SetGravity(Vec3 gravity) {
  Physics3DSettings* s = Settings();
  if (!s) {
    Log::Warning("Physics.SetGravity: no runtime is running");
    return;
  }
  // One NaN or infinite component rejects the whole vector, so the stored value stays as it was
  // and is never partly updated.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Log::Warning("Physics.SetGravity: the gravity must be finite; ignored");
    return;
  }
  s->gravity = gravity;
}

}  // namespace engine::physics
