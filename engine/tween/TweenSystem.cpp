/*
 * Connects a TweenManager to the runtime: the system registers itself at static initialisation,
 * passes scaled and unscaled frame time to the manager in OnAnimate and kills what is left on
 * quit. The group functions look up the current runtime's manager on each call, and that lookup
 * throws when there is no tween system.
 */
#include "engine/tween/TweenSystem.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::tween {

namespace {
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<TweenSystem>(TweenSystem::kOrder);
}  // namespace

TweenSystem::TweenSystem() : manager_(static_cast<std::uint32_t>(Random::NextU64())) {}

void TweenSystem::OnAnimate() {
  const TimeState& time = Runtime::Current().time();
  manager_.Update(time.deltaTime, time.unscaledDeltaTime);
}

void TweenSystem::OnQuit() { manager_.KillAll(); }

TweenManager& TweenSystem::Manager() {
  Runtime* runtime = Runtime::TryCurrent();
  TweenSystem* system = runtime ? runtime->GetSystem<TweenSystem>() : nullptr;
  if (!system) throw std::logic_error("no runtime with a tween system");
  return system->manager();
}

const void* TweenKey(const Object* target) {
  if (const auto* object = dynamic_cast<const SceneObject*>(target)) return &object->transform();
  // An object of another kind, such as a transform or a component, is its own key.
  return target;
}

int KillTweens(const Object* target, bool complete) {
  // A null target ends here, before the manager lookup that could throw.
  if (!target) return 0;
  return TweenSystem::Manager().Kill(TweenKey(target), complete);
}

int KillTweens(const TweenId& id, bool complete) { return TweenSystem::Manager().Kill(id, complete); }

int KillAllTweens(bool complete) { return TweenSystem::Manager().KillAll(complete); }

bool IsTweening(const Object* target) { return target && TweenSystem::Manager().IsTweening(TweenKey(target)); }

WaitAwaiter Await(TweenHandle handle) { return Until(WaitForCompletion(std::move(handle))); }

}  // namespace engine::tween
