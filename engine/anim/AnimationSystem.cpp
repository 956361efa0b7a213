/*
 * Keeps animation components in two lists, one per pass, and animates their active members in the
 * order they joined. OnEnable and OnDisable pick the list through LatePass, and slot_ holds the
 * component's index in it. Removal only empties an entry, so indexes stay valid while RunAll
 * loops; RunAll closes the gaps afterwards.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/core/Runtime.h"

namespace engine::anim {

namespace {
[[maybe_unused]] const bool kAnimators = RuntimeSystems::Register<AnimationSystem>(AnimationSystem::kOrder);
[[maybe_unused]] const bool kSkeletons = RuntimeSystems::Register<SkeletonSystem>(SkeletonSystem::kOrder);

// Null without a current runtime, which makes enabling or disabling a component then a no-op.
AnimationPass* PassFor(bool late) {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return nullptr;
  if (late) return runtime->GetSystem<SkeletonSystem>();
  return runtime->GetSystem<AnimationSystem>();
}
}  // namespace

void AnimatedBehaviour::OnEnable() {
  if (AnimationPass* pass = PassFor(LatePass())) pass->Add(*this);
}

void AnimatedBehaviour::OnDisable() {
  if (AnimationPass* pass = PassFor(LatePass())) pass->Remove(*this);
}

void AnimationPass::Add(AnimatedBehaviour& player) {
  if (player.slot_ >= 0) return;
  player.slot_ = static_cast<int>(players_.size());
  players_.emplace_back(&player);
  ++live_;
}

void AnimationPass::Remove(AnimatedBehaviour& player) {
  if (player.slot_ < 0) return;
  if (player.slot_ < static_cast<int>(players_.size()) && players_[player.slot_].get() == &player)
    players_[player.slot_].reset();
  // Marks the component as outside the list, so a second Remove returns early and live_ drops only
  // once.
  player.slot_ = -1;
  --live_;
  holes_ = true;
}

void AnimationPass::RunAll() {
  if (running_) return;
  running_ = true;
  const TimeState& time = Runtime::Current().time();
  const size_t count = players_.size();  // players enabled meanwhile start next frame
  for (size_t i = 0; i < count; ++i) {
    AnimatedBehaviour* player = players_[i].get();
    if (!player) {
      holes_ = true;  // destroyed without a disable
      continue;
    }
    if (!player->isActiveAndEnabled()) continue;
    const float dt = static_cast<float>(player->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    Runtime::SafeCall(player, "Animate", [&] { player->Animate(dt); });
  }
  running_ = false;
  if (!holes_) return;
  holes_ = false;
  // Compacts in place and keeps the order: [a, null, c] becomes [a, c], and the slot_ of c goes
  // from 2 to 1.
  size_t kept = 0;
  for (auto& ref : players_) {
    AnimatedBehaviour* player = ref.get();
    if (!player || player->slot_ < 0) continue;
    player->slot_ = static_cast<int>(kept);
    players_[kept++] = ref;
  }
  players_.resize(kept);
}

}  // namespace engine::anim
